// Timex screens. Hi-colour: a bitmap and, 6144 bytes on, an attribute for
// every bitmap byte in the same order (8x1 cells). Hi-res: 512x192 in two
// colours, the even 8-pixel columns from the first bitmap and the odd ones
// from the second, INK from bits 3-5 of the last byte and PAPER its
// complement; shown with every row twice, 512x384, so its pixels keep the
// shape they have on a television.
#include "formats/attribute_bitmap.h"
#include "formats/extra_formats.h"
#include "formats/scr.h"

void DecodeTimexHiColour(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                         DecodedPicture& out) {
  out.Resize(kPictureWidth, kPictureHeight);
  out.colours = PictureColours::Spectrum;
  DecodeAttributeBitmap(
      data, 0,
      [&](int y, int column) {
        return ByteAt(data, kScrBitmapSize + ScreenRowOffset(y) + static_cast<size_t>(column));
      },
      options, true, 0, 0, out);
}

void DecodeTimexHiRes(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                      DecodedPicture& out) {
  out.Resize(kHiResWidth, kHiResHeight);
  out.colours = PictureColours::Spectrum;
  const uint8_t ink = ByteAt(data, 2 * kScrBitmapSize) >> 3 & 7;
  // As an attribute: that ink on the complementary paper, never bright.
  const CellColours cell =
      AttributeCell(static_cast<uint8_t>((7 - ink) << 3 | ink), options, false);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int column = 0; column < 2 * static_cast<int>(kPlaneRowBytes); ++column) {
      const uint8_t bits = BitmapByte(data, (column % 2) * kScrBitmapSize, y, column / 2);
      out.PutByte(8 * column, 2 * y, bits, cell);
      out.PutByte(8 * column, 2 * y + 1, bits, cell);
    }
}
