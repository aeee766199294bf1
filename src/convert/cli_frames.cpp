// Screen codes to indexed frames.
#include "convert/cli_frames.h"

#include <algorithm>

namespace {

constexpr uint8_t kBmp16Shift = kBaseCode - kBmpPaletteCode;  // drawn 0x10 lower

Rgb8 ShownColour(const PaletteBytes& palette, uint8_t entry) {
  const uint8_t* c = &palette[3 * entry];
  return {Expand6To8(c[0]), Expand6To8(c[1]), Expand6To8(c[2])};
}

// The colour table index of `colour`, appended when new.
uint8_t IndexOf(std::vector<Rgb8>& colours, const Rgb8& colour) {
  auto it = std::find(colours.begin(), colours.end(), colour);
  if (it != colours.end()) return static_cast<uint8_t>(it - colours.begin());
  colours.push_back(colour);
  return static_cast<uint8_t>(colours.size() - 1);
}

}  // namespace

void StillScreenCodes(ScreenCodes& codes) {
  const uint8_t shift = Engine().formatTag == "bmp16c" ? kBmp16Shift : 0;
  const std::span<const uint8_t, kPictureBytes> picture = PictureBuffer();  // column by column
  for (int x = 0; x < kPictureWidth; ++x) {
    const uint8_t* column = picture.data() + x * kPictureHeight;
    for (int y = 0; y < kPictureHeight; ++y)
      codes[y * kPictureWidth + x] = static_cast<uint8_t>(column[y] - shift);
  }
}

void BuildFrames(const ScreenCodes& codes, std::span<const PaletteBytes> phases, int scale,
                 IndexedFrames& out) {
  // The frames' storage is kept from call to call: a batch of files reuses it.
  out.colours.clear();
  out.width = kPictureWidth * scale;
  out.height = kPictureHeight * scale;
  // Only the entries the picture uses get a place in the colour table, in the
  // order of the entries, so the table is small and does not depend on pixels.
  // Four tables, one per lane, so that runs of one code do not queue up stores
  // to the same byte.
  std::array<std::array<bool, kPaletteEntries>, 4> lanes{};
  for (size_t i = 0; i < codes.size(); i += 4)
    for (size_t lane = 0; lane < 4; ++lane) lanes[lane][codes[i + lane]] = true;
  std::array<bool, kPaletteEntries> used{};
  for (int e = 0; e < kPaletteEntries; ++e)
    used[e] = lanes[0][e] || lanes[1][e] || lanes[2][e] || lanes[3][e];

  std::vector<std::array<uint8_t, kPaletteEntries>> lookups;
  for (const PaletteBytes& palette : phases) {
    std::array<uint8_t, kPaletteEntries> lookup{};
    for (int e = 0; e < kPaletteEntries; ++e)
      if (used[e]) lookup[e] = IndexOf(out.colours, ShownColour(palette, static_cast<uint8_t>(e)));
    // A phase that shows every used entry as an earlier one does adds nothing.
    const bool same = std::any_of(lookups.begin(), lookups.end(), [&](const auto& earlier) {
      for (int e = 0; e < kPaletteEntries; ++e)
        if (used[e] && earlier[e] != lookup[e]) return false;
      return true;
    });
    if (!same) lookups.push_back(lookup);
  }

  out.frames.resize(lookups.size());
  for (size_t f = 0; f < lookups.size(); ++f) {
    const auto& lookup = lookups[f];
    std::vector<uint8_t>& frame = out.frames[f];
    frame.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < kPictureHeight; ++y) {
      uint8_t* row = frame.data() + static_cast<size_t>(y) * scale * out.width;
      const uint8_t* from = codes.data() + y * kPictureWidth;
      if (scale == 1) {
        for (int x = 0; x < kPictureWidth; ++x) row[x] = lookup[from[x]];
        continue;
      }
      for (int x = 0; x < kPictureWidth; ++x)
        for (int m = 0; m < scale; ++m) row[x * scale + m] = lookup[from[x]];
      for (int k = 1; k < scale; ++k) std::copy_n(row, out.width, row + k * out.width);
    }
  }
}
