// What the attribute formats share: a 256x192 bitmap in screen order whose
// every byte takes the colours of an attribute the format finds for it
// (8x8 cells in SCR, 8x1 in multicolour, two per cell in BMC4, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/cell_colours.h"
#include "formats/decoded_picture.h"
#include "formats/screen_geometry.h"

// Byte i of `data`, 0 past its end (short data decodes without reading outside).
inline uint8_t ByteAt(std::span<const uint8_t> data, size_t i) {
  return i < data.size() ? data[i] : 0;
}

// Byte `column` (0-31) of picture row y (0-191) of the bitmap at `bitmap` in data.
inline uint8_t BitmapByte(std::span<const uint8_t> data, size_t bitmap, int y, int column) {
  return ByteAt(data, bitmap + ScreenRowOffset(y) + static_cast<size_t>(column));
}

// Decodes the bitmap at offset `bitmap` of data into `out` at (left, top):
// byte (y, column) in the colours of attribute attributeAt(y, column).
// FLASH blinks only when `blinks`.
template <typename AttributeAt>
void DecodeAttributeBitmap(std::span<const uint8_t> data, size_t bitmap, AttributeAt attributeAt,
                           const ScrDecodeOptions& options, bool blinks, int left, int top,
                           DecodedPicture& out) {
  for (int y = 0; y < kPictureHeight; ++y)
    for (int column = 0; column < static_cast<int>(kPlaneRowBytes); ++column)
      out.PutByte(left + 8 * column, top + y, BitmapByte(data, bitmap, y, column),
                  AttributeCell(attributeAt(y, column), options, blinks));
}
