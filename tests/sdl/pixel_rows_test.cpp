// The conversion of screen rows into 32-bit pixels: every way this processor
// has gives the plain table lookup's words for every row, whatever its length,
// its bytes and where in memory it lies, and writes nothing beyond the row.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sdl/sdl_pixel_rows.h"
#include "sample_screen_rows.h"

namespace {

// Every byte of every entry tells the entry's number, so a byte taken from
// the wrong entry or the wrong plane shows.
std::array<uint32_t, 256> DistinctColours() {
  std::array<uint32_t, 256> colours{};
  for (uint32_t i = 0; i < 256; ++i)
    colours[i] = i | (i ^ 0x5A) << 8 | (255 - i) << 16 | ((i * 7 + 3) & 255) << 24;
  return colours;
}

// Bytes of the rows the window converts, plus the ones that take the vector
// ways' edges: a FLASH cell whose entries lie in three groups, and rows of
// one entry at either end of the table.
std::vector<uint8_t> Row(int shape, int length, uint32_t seed) {
  switch (shape) {
    case 0:
      return SampleScreenRow(ScreenRowShape::PictureX2, length, seed);
    case 1:
      return SampleScreenRow(ScreenRowShape::PanelText, length, seed);
    case 2:
      return SampleScreenRow(ScreenRowShape::Random, length, seed);
    case 3: {
      std::vector<uint8_t> row(static_cast<size_t>(length));
      for (int x = 0; x < length; ++x) row[x] = static_cast<uint8_t>(0x7F + 0x11 * (x % 3));
      return row;
    }
    case 4:
      return std::vector<uint8_t>(static_cast<size_t>(length), 0x00);
    default:
      return std::vector<uint8_t>(static_cast<size_t>(length), 0xFF);
  }
}
constexpr int kShapes = 6;

TEST(PixelRows, EveryWayGivesTheTableLookup) {
  const std::array<uint32_t, 256> colours = DistinctColours();
  ColourPlanes planes;
  SplitColours(colours, planes);
  constexpr uint32_t kUntouched = 0xDEADBEEF;
  int tested = 0;
  for (const RowConversion& way : RowConversions()) {
    if (!way.available()) {
      std::printf("[ SKIPPED  ] %s: not on this processor\n", way.name);
      continue;
    }
    ++tested;
    for (int shape = 0; shape < kShapes; ++shape)
      for (int length = 0; length <= 200; ++length)
        for (int shift = 0; shift < 16; ++shift) {
          const std::vector<uint8_t> bytes = Row(shape, length, 1000u * length + shift);
          // The row alone in its allocation, ending where the memory does,
          // so that a read past its end is a fault the sanitizers see; its
          // start as far from a boundary as the output's.
          std::vector<uint8_t> from(static_cast<size_t>(shift + length));
          std::copy(bytes.begin(), bytes.end(), from.begin() + shift);
          // The output starts `shift` words into a 64-byte line, between
          // words that must stay as they were.
          alignas(64) std::array<uint32_t, 16 + 16 + 200 + 16> to;
          to.fill(kUntouched);
          const int start = 16 + shift;
          way.convert(from.data() + shift, to.data() + start, length, colours, planes);
          for (int x = 0; x < static_cast<int>(to.size()); ++x) {
            const bool inRow = x >= start && x < start + length;
            ASSERT_EQ(to[x], inRow ? colours[bytes[x - start]] : kUntouched)
                << way.name << ", shape " << shape << ", length " << length << ", shift " << shift
                << ", word " << x - start << (inRow ? "" : " (outside the row)");
          }
        }
  }
  EXPECT_GE(tested, 1);
}

// The way chosen for the window is one of them, and gives the same.
TEST(PixelRows, ChosenWayGivesTheTableLookup) {
  const std::array<uint32_t, 256> colours = DistinctColours();
  ColourPlanes planes;
  SplitColours(colours, planes);
  const std::vector<uint8_t> from = Row(2, 640, 7);
  std::vector<uint32_t> to(from.size());
  ConvertRow(from.data(), to.data(), static_cast<int>(from.size()), colours, planes);
  for (size_t x = 0; x < from.size(); ++x) ASSERT_EQ(to[x], colours[from[x]]) << x;
}

}  // namespace
