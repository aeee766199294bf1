// Multicolour screens: a bitmap followed by one attribute per 8x1 cell
// (.mlt) or 8x2 cell (.ifl), rows of 32 in plain order. FLASH blinks as in SCR.
#include "formats/attribute_bitmap.h"
#include "formats/extra_formats.h"
#include "formats/scr.h"

void DecodeMulticolour(std::span<const uint8_t> data, int cellHeight,
                       const ScrDecodeOptions& options, DecodedPicture& out) {
  out.Resize(kPictureWidth, kPictureHeight);
  out.colours = PictureColours::Spectrum;
  DecodeAttributeBitmap(
      data, 0,
      [&](int y, int column) {
        return ByteAt(data, kScrBitmapSize + static_cast<size_t>(y / cellHeight * 32 + column));
      },
      options, true, 0, 0, out);
}
