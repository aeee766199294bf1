// The geometry every 256x192 bit plane shares: 32 bytes a row, three thirds of
// 64 rows, and the Spectrum screen order in which a third keeps its rows (the
// SCR bitmap, the planes of an XPC file, the SCR bitmap the writer builds).
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/engine.h"

// clang-format off
constexpr size_t kPlaneRowBytes  = 32;                                 // 256 pixels, 8 to a byte
constexpr size_t kPlaneBytes     = kPlaneRowBytes * kPictureHeight;    // 6144
constexpr int    kThirds         = 3;
constexpr int    kRowsPerThird   = kPictureHeight / kThirds;          // 64
constexpr size_t kThirdBytes     = kPlaneRowBytes * kRowsPerThird;     // 2048
constexpr size_t kCellLineBytes  = 8 * kPlaneRowBytes;                 // 256, one pixel line to the next
constexpr int    kPlaneCount     = 3;                                  // red, green, blue
// clang-format on
static_assert(kPlanesBytes == kPlaneCount * kPlaneBytes);

// Byte offset of picture row y (0-191) in a plane in screen order: within its
// third, pixel line y mod 8 of each character row comes before the next line.
constexpr size_t ScreenRowOffset(int y) {
  return kThirdBytes * static_cast<size_t>(y / kRowsPerThird) +
         kCellLineBytes * static_cast<size_t>(y % 8) +
         kPlaneRowBytes * static_cast<size_t>((y % kRowsPerThird) / 8);
}

// The row, counted within its third (0-63), that byte n (0-2047) of a third
// belongs to: the inverse of ScreenRowOffset, in screen order or in plain order.
constexpr int RowInThird(size_t n, bool screenOrder) {
  const int line = static_cast<int>(n / kPlaneRowBytes);  // 32-byte line of the third
  return screenOrder ? 8 * (line % 8) + line / 8 : line;
}
