// XPC and XPV pictures: three 6144-byte bit planes (red, green, blue) giving
// eight colours, rows in screen order (XPC) or plain order (XPV). Decoding
// into base codes, the XPV planes the writer builds from any picture, and the
// exchange of the two row orders.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "formats/decode_steps.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "formats/screen_geometry.h"
#include "picture/engine.h"

static_assert(kXpicSize == kPlanesBytes);

// Only the two sizes are read; the larger has a Hobeta header.
inline constexpr std::array<uint32_t, 2> kXpicSizes = {kXpicSize, kXpicHobeta};
inline constexpr std::array<uint32_t, 1> kXpicHeaderlessSizes = {kXpicSize};
inline constexpr PictureFileRule kXpicFileRule = {kXpicSizes, kXpicHeaderlessSizes};

// Decodes the planes third by third into base codes 0x70-0x77 (x*192 + y),
// in screen order or plain order, inverted (7 - n) when asked. Only
// steps.thirdStart is called: nothing is drawn while decoding.
void DecodeXpicPlanes(std::span<const uint8_t, kPlanesBytes> planes, bool screenOrder, bool inverse,
                      std::span<uint8_t, kPictureBytes> picture, const DecodeSteps& steps = {});

// Three planes in plain row order from any picture; bright is dropped.
void EncodeXpvPlanes(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kPlanesBytes> planes);

// Within every third of every plane, exchanges the line-in-cell and the
// cell-row fields of a row's position: XPC order becomes XPV order and back.
void SwapPlaneRowOrder(std::span<const uint8_t, kPlanesBytes> from,
                       std::span<uint8_t, kPlanesBytes> to);
