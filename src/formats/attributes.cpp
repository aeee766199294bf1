// Attributes-only screens (.atr, .53c): 768 attributes over a fine
// checkerboard whose top-left pixel is PAPER (lines 0x55 and 0xAA in turn),
// so each cell shows its two colours mixed. FLASH blinks as in SCR.
#include "formats/attribute_bitmap.h"
#include "formats/extra_formats.h"
#include "formats/scr.h"

void DecodeAttributesOnly(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                          DecodedPicture& out) {
  out.Resize(kPictureWidth, kPictureHeight);
  out.colours = PictureColours::Spectrum;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int column = 0; column < static_cast<int>(kPlaneRowBytes); ++column)
      out.PutByte(8 * column, y, y % 2 == 0 ? 0x55 : 0xAA,
                  AttributeCell(ByteAt(data, static_cast<size_t>(y / 8 * 32 + column)), options));
}
