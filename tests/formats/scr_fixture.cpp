/*
 * Builds picture bytes in memory from per-pixel functions, sharing one screen row order between
 * SCR bitmaps and colour planes, and resets the reader's hook and flash count around a test.
 */
#include "formats/scr_fixture.h"

#include <random>

#include "formats/reader_keys.h"
#include "picture/flash.h"

// Row 191, column 31 gives 4096 + 1792 + 224 + 31 = 6143, the last bitmap byte.
int ScreenOffset(int y, int j) {
  return 2048 * (y / 64) + 256 * (y % 8) + 32 * ((y % 64) / 8) + j;
}

Bytes MakeScr(const std::function<bool(int x, int y)>& ink,
              const std::function<uint8_t(int row, int column)>& attr) {
  Bytes b(6912, 0);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x)
      if (ink(x, y)) b[ScreenOffset(y, x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 32; ++c) b[6144 + 32 * r + c] = attr(r, c);
  return b;
}

// The shifted terms add an extra step at each byte column and every fourth line.
bool InkPattern(int x, int y) {
  return (x * 5 + y * 3 + (x >> 3) + (y >> 2)) % 7 < 3;
}

Bytes MakePlanes(const std::function<uint8_t(int x, int y)>& colour, bool spectrumOrder) {
  Bytes b(18432, 0);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const int at = spectrumOrder ? ScreenOffset(y, x / 8) : 32 * y + x / 8;
      const uint8_t n = colour(x, y), mask = static_cast<uint8_t>(0x80 >> (x % 8));
      // Colour 5 sets the bit in the first and third planes only.
      if (n & 4) b[at] |= mask;
      if (n & 2) b[6144 + at] |= mask;
      if (n & 1) b[12288 + at] |= mask;
    }
  return b;
}

Bytes RandomBytes(size_t size, uint32_t seed) {
  // The standard fixes this generator's sequence, so a seed repeats its bytes.
  std::mt19937 gen(seed);
  Bytes b(size);
  for (uint8_t& v : b) v = static_cast<uint8_t>(gen());
  return b;
}

void ReaderTest::SetUp() {
  PictureScreenTest::SetUp();
  SetThirdStartHook(nullptr);
  ResetFlashTickCount();
}

void ReaderTest::TearDown() {
  SetThirdStartHook(nullptr);
  PictureScreenTest::TearDown();
}
