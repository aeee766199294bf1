// Screen codes to indexed frames.
#include "convert/cli_frames.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

namespace {

// Transposes an 8 x 8 block of bytes held as eight words (word i, byte j
// becomes word j, byte i): three rounds of exchanging ever smaller
// off-diagonal blocks.
void TransposeBytes8x8(std::array<uint64_t, 8>& m) {
  for (int i = 0; i < 4; ++i) {
    const uint64_t t = ((m[i] >> 32) ^ m[i + 4]) & 0x00000000FFFFFFFFull;
    m[i] ^= t << 32;
    m[i + 4] ^= t;
  }
  for (int i : {0, 1, 4, 5}) {
    const uint64_t t = ((m[i] >> 16) ^ m[i + 2]) & 0x0000FFFF0000FFFFull;
    m[i] ^= t << 16;
    m[i + 2] ^= t;
  }
  for (int i : {0, 2, 4, 6}) {
    const uint64_t t = ((m[i] >> 8) ^ m[i + 1]) & 0x00FF00FF00FF00FFull;
    m[i] ^= t << 8;
    m[i + 1] ^= t;
  }
}

}  // namespace

void StillScreenCodes(ScreenCodes& codes) {
  StillScreenCodes(PictureBuffer(), Engine().formatTag == "bmp16c" ? kBmp16Shift : 0, codes);
}

void StillScreenCodes(std::span<const uint8_t, kPictureBytes> columns, uint8_t shift,
                      ScreenCodes& codes) {
  static_assert(std::endian::native == std::endian::little, "bytes of a word in memory order");
  // Every byte of the picture is a code of at least 0x70, so the shift can be
  // taken off eight bytes at once without a borrow between them.
  const uint64_t shifts = 0x0101010101010101ull * shift;
  const uint8_t* picture = columns.data();  // column by column
  // Eight columns by eight rows at a time: the picture is stored by columns,
  // the codes by rows.
  std::array<uint64_t, 8> block;
  for (int x0 = 0; x0 < kPictureWidth; x0 += 8)
    for (int y0 = 0; y0 < kPictureHeight; y0 += 8) {
      for (int k = 0; k < 8; ++k)
        std::memcpy(&block[k], picture + (x0 + k) * kPictureHeight + y0, 8);
      TransposeBytes8x8(block);
      for (int j = 0; j < 8; ++j) {
        const uint64_t row = block[j] - shifts;
        std::memcpy(codes.data() + (y0 + j) * kPictureWidth + x0, &row, 8);
      }
    }
}

namespace {

// Writes the frame of `codes`, each code through `indexOf`, every picture
// pixel a scale x scale block.
// `pictureWidth` x `pictureHeight` codes row by row; `width` the frame's.
template <typename IndexOf>
void WriteFrame(std::span<const uint8_t> codes, int pictureWidth, int pictureHeight, int scale,
                int width, IndexOf indexOf, std::vector<uint8_t>& frame) {
  frame.resize(static_cast<size_t>(width) * pictureHeight * scale);
  for (int y = 0; y < pictureHeight; ++y) {
    uint8_t* row = frame.data() + static_cast<size_t>(y) * scale * width;
    const uint8_t* from = codes.data() + static_cast<size_t>(y) * pictureWidth;
    if (scale == 1) {
      for (int x = 0; x < pictureWidth; ++x) row[x] = indexOf(from[x]);
      continue;
    }
    for (int x = 0; x < pictureWidth; ++x) {
      const uint8_t index = indexOf(from[x]);
      for (int m = 0; m < scale; ++m) row[x * scale + m] = index;
    }
    for (int k = 1; k < scale; ++k) std::copy_n(row, width, row + k * width);
  }
}

}  // namespace

void BuildFrames(const ScreenCodes& codes, std::span<const PaletteBytes> phases, int scale,
                 IndexedFrames& out) {
  BuildFrames(codes, kPictureWidth, kPictureHeight, phases, scale, out);
}

void BuildFrames(std::span<const uint8_t> codes, int width, int height,
                 std::span<const PaletteBytes> phases, int scale, IndexedFrames& out) {
  // The frames' storage is kept from call to call: a batch of files reuses it.
  out.colours.clear();
  out.width = width * scale;
  out.height = height * scale;
  size_t frameCount = 0;
  if (phases.empty()) {
    out.frames.clear();
    return;
  }
  out.frames.resize(phases.size());

  // The first phase gives each entry its place in the colour table when the
  // picture first uses it, so only the colours shown are in the table.
  constexpr int16_t kUnused = -1;
  std::array<int16_t, kPaletteEntries> first;
  first.fill(kUnused);
  WriteFrame(
      codes, width, height, scale, out.width,
      [&](uint8_t code) {
        if (first[code] == kUnused)
          first[code] = IndexOf(out.colours, ShownColour(phases[0], code));
        return static_cast<uint8_t>(first[code]);
      },
      out.frames[frameCount++]);

  // A later phase that shows every used entry as an earlier one does adds nothing.
  std::vector<std::array<int16_t, kPaletteEntries>> lookups = {first};
  for (size_t p = 1; p < phases.size(); ++p) {
    std::array<int16_t, kPaletteEntries> lookup = first;
    for (int e = 0; e < kPaletteEntries; ++e)
      if (first[e] != kUnused)
        lookup[e] = IndexOf(out.colours, ShownColour(phases[p], static_cast<uint8_t>(e)));
    if (std::find(lookups.begin(), lookups.end(), lookup) != lookups.end()) continue;
    lookups.push_back(lookup);
    WriteFrame(
        codes, width, height, scale, out.width, [&](uint8_t code) { return static_cast<uint8_t>(lookup[code]); },
        out.frames[frameCount++]);
  }
  out.frames.resize(frameCount);
}
