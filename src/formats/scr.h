// Spectrum screens: the 6144-byte bitmap in screen order and the 768
// attribute bytes after it, decoded under the display options into base codes
// and screen codes, and the bitmap-only screen the SCR writer builds from a
// black-and-white picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/cell_colours.h"
#include "formats/decode_steps.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "formats/screen_geometry.h"
#include "picture/engine.h"

// clang-format off
constexpr size_t  kScrAttrBytes  = 768;   // 24 rows x 32 columns of cells
constexpr uint8_t kScrNoAttrs    = 0x38;  // black ink on white paper, no bright, no flash
constexpr uint8_t kScrFlashBit   = 0x80;
constexpr uint8_t kScrBrightBit  = 0x40;
// clang-format on
static_assert(kScrBitmapSize == kPlaneBytes);
static_assert(kScrFullSize == kScrBitmapSize + kScrAttrBytes);

// The reader leaves the size test to recognition: a file of any size is read,
// from byte 0 for the sizes without a Hobeta header (6913 is a screen and its
// border colour, which is not shown), from byte 17 otherwise.
inline constexpr std::array<uint32_t, 3> kScrHeaderlessSizes = {kScrBitmapSize, kScrFullSize,
                                                                kScrFullSize + 1};
inline constexpr PictureFileRule kScrFileRule = {{}, kScrHeaderlessSizes};

// The bytes of a screen file after its header, as the reader takes them: the
// bitmap first, then the attributes. What the bytes do not reach keeps an
// empty bitmap (0) and black-on-white attributes.
void SplitScrBytes(std::span<const uint8_t> data, std::span<uint8_t, kScrBitmapSize> bitmap,
                   std::span<uint8_t, kScrAttrBytes> attrs);

// Decodes the screen in file order, third by third: base codes into `picture`
// (x*192 + y), and each finished row's screen codes (flash codes for FLASH
// cells) to steps.rowDone.
void DecodeScr(std::span<const uint8_t, kScrBitmapSize> bitmap,
               std::span<const uint8_t, kScrAttrBytes> attrs, const ScrDecodeOptions& options,
               std::span<uint8_t, kPictureBytes> picture, const DecodeSteps& steps = {});

// The SCR bitmap in screen order: bright white (0x7F) is paper, every other
// colour ink.
void EncodeScrBitmap(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kScrBitmapSize> bitmap);
