// ULA+ screens: an SCR screen followed by 64 palette bytes GGGRRRBB. A pixel
// shows entry (FLASH*2 + BRIGHT)*16 + (ink pixel ? INK : 8 + PAPER) of the
// table, so FLASH chooses a quarter of the table and nothing blinks.
#include <algorithm>

#include "formats/attribute_bitmap.h"
#include "formats/extra_formats.h"
#include "formats/scr.h"

void DecodeUlaPlus(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                   DecodedPicture& out) {
  out.Resize(kPictureWidth, kPictureHeight);
  if (!options.attr) {
    // Without attributes the screen is black on white, as an SCR is.
    out.colours = PictureColours::Spectrum;
    DecodeAttributeBitmap(data, 0, [](int, int) { return uint8_t{0}; }, options, false, 0, 0, out);
    return;
  }
  out.colours = PictureColours::UlaPlus;
  for (size_t i = 0; i < kUlaPlusEntries; ++i) {
    const uint8_t colour = ByteAt(data, kScrFullSize + i);
    // The complementary colour: every channel's level mirrored.
    out.ulaPlus[i] = options.inverse ? static_cast<uint8_t>(~colour) : colour;
  }
  for (int y = 0; y < kPictureHeight; ++y)
    for (int column = 0; column < static_cast<int>(kPlaneRowBytes); ++column) {
      const uint8_t attr = ByteAt(data, kScrBitmapSize + static_cast<size_t>(y / 8 * 32 + column));
      const int quarter = 16 * ((attr >> 7 & 1) * 2 + (attr >> 6 & 1));
      const auto ink = static_cast<uint8_t>(kOwnColourCode + quarter + (attr & 7));
      const auto paper = static_cast<uint8_t>(kOwnColourCode + quarter + 8 + (attr >> 3 & 7));
      out.PutByte(8 * column, y, BitmapByte(data, 0, y, column), {{paper, ink}, {paper, ink}});
    }
}
