// Border screens: 384x304 pictures whose 256x192 paper area, at (64, 64), is
// an SCR screen (.bsc) or a bitmap with two attributes a cell, one for its
// top four lines and one for the bottom four (.bmc4), followed by 4224 border
// bytes. Each border byte paints two 8-pixel runs, bits 0-2 then 3-5, never
// bright: 24 bytes a line for the 64 lines above and the 48 below, 8 for each
// of the 192 lines beside the paper (4 left, 4 right).
#include "formats/attribute_bitmap.h"
#include "formats/extra_formats.h"
#include "formats/scr.h"

namespace {

// clang-format off
constexpr int kBorderBottom     = kBorderHeight - kBorderTop - kPictureHeight;  // 48 lines
constexpr int kRunsAcross       = kBorderWidth / 8;                             // 48
constexpr int kRunsBeside       = kBorderLeft / 8;                              // 8 a side
// clang-format on

// The border runs of one line: `runs` 8-pixel runs from x on, from the
// bytes at `at`, two runs a byte.
void PaintRuns(std::span<const uint8_t> data, size_t at, int x, int y, int runs,
               const ScrDecodeOptions& options, DecodedPicture& out) {
  for (int r = 0; r < runs; ++r) {
    const uint8_t byte = ByteAt(data, at + static_cast<size_t>(r / 2));
    uint8_t colour = r % 2 == 0 ? byte & 7 : byte >> 3 & 7;
    if (options.inverse) colour = ComplementColour(colour);
    for (int m = 0; m < 8; ++m) out.Put(x + 8 * r + m, y, ColourMap[colour]);
  }
}

}  // namespace

void DecodeBorderScreen(std::span<const uint8_t> data, bool bmc4, const ScrDecodeOptions& options,
                        DecodedPicture& out) {
  out.Resize(kBorderWidth, kBorderHeight);
  out.colours = PictureColours::Spectrum;
  DecodeAttributeBitmap(
      data, 0,
      [&](int y, int column) {
        const size_t cell = static_cast<size_t>(y / 8 * 32 + column);
        const size_t half = bmc4 && y % 8 >= 4 ? kScrAttrBytes : 0;
        return ByteAt(data, kScrBitmapSize + half + cell);
      },
      options, true, kBorderLeft, kBorderTop, out);
  size_t at = kScrBitmapSize + (bmc4 ? 2 : 1) * kScrAttrBytes;
  for (int y = 0; y < kBorderTop; ++y, at += kRunsAcross / 2)
    PaintRuns(data, at, 0, y, kRunsAcross, options, out);
  for (int y = kBorderTop; y < kBorderTop + kPictureHeight; ++y) {
    PaintRuns(data, at, 0, y, kRunsBeside, options, out);
    at += kRunsBeside / 2;
    PaintRuns(data, at, kBorderLeft + kPictureWidth, y, kRunsBeside, options, out);
    at += kRunsBeside / 2;
  }
  for (int y = kBorderTop + kPictureHeight; y < kBorderTop + kPictureHeight + kBorderBottom;
       ++y, at += kRunsAcross / 2)
    PaintRuns(data, at, 0, y, kRunsAcross, options, out);
}
