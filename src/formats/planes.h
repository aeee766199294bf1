// The bit-plane outputs of the writers, built in memory: three XPV planes from
// the picture, the XPC/XPV row-order exchange, and an SCR bitmap from a
// black-and-white picture.
#pragma once

#include <cstdint>
#include <span>

#include "formats/formats.h"
#include "picture/engine.h"

// Three 6144-byte planes (red, green, blue) in plain row order; bright dropped.
void EncodeXpvPlanes(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kPlanesBytes> planes);

// Within every third of every plane, exchanges the line-in-cell and the
// cell-row fields of a row's position: XPC order becomes XPV order and back.
void SwapPlaneRowOrder(std::span<const uint8_t, kPlanesBytes> from,
                       std::span<uint8_t, kPlanesBytes> to);

// The 6144-byte SCR bitmap in screen order: bright white (0x7F) is paper,
// every other colour ink.
void EncodeScrBitmap(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kScrBitmapSize> bitmap);

// Byte offset of picture row y (0-191) in a bitmap or plane in screen order.
constexpr size_t ScreenRowOffset(int y) {
  return static_cast<size_t>(2048 * (y / 64) + 256 * (y % 8) + 32 * ((y % 64) / 8));
}
