// Checks of what the file manager's screen shows: texts with their black
// shadow, plain-coloured SCR pictures and the picture area.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"

inline bool GlyphBit(char c, int row, int col) {
  return row >= 0 && row < 8 && (kFont8x8[static_cast<uint8_t>(c)][row] & (0x80 >> col));
}

// Text drawn left/top at (x, y) over a block of `paper` with a black shadow
// one pixel below it: each cell pixel is `colour` where the glyph is set,
// black where the row above it is, `paper` elsewhere.
inline void ExpectShadowedText(int x, int y, const std::string& text, uint8_t colour,
                               uint8_t paper) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const uint8_t expected = GlyphBit(text[i], row, col)       ? colour
                                 : GlyphBit(text[i], row - 1, col) ? uint8_t{0}
                                                                   : paper;
        const int px = x + static_cast<int>(i) * 8 + col;
        ASSERT_EQ(GetPixel(px, y + row), expected)
            << "\"" << text << "\" character " << i << " at (" << px << ", " << y + row << ")";
      }
}

// Only the glyph pixels of the text (drawn left/top at (x, y)) are checked.
inline void ExpectGlyphs(int x, int y, const std::string& text, uint8_t colour) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (GlyphBit(text[i], row, col)) {
          ASSERT_EQ(GetPixel(x + static_cast<int>(i) * 8 + col, y + row), colour)
              << "\"" << text << "\" character " << i;
        }
}

// A 6912-byte SCR whose every pixel is ink of Spectrum colour `ink` (0..7),
// not bright, not flashing: it shows as base code 0x70 + ColourMap[ink].
inline std::vector<uint8_t> SolidScr(uint8_t ink) {
  std::vector<uint8_t> bytes(6912, 0xFF);
  std::fill(bytes.begin() + 6144, bytes.end(), ink);
  return bytes;
}
// Base codes of the Spectrum colours 0..7.
constexpr uint8_t kBaseCodeOf[8] = {0x70, 0x71, 0x74, 0x75, 0x72, 0x73, 0x76, 0x77};

// Whether every drawn row of the picture area at (x0, y0) and `scale` holds
// `code` (sampled every few pixels), and a one-line reason when not.
inline ::testing::AssertionResult AreaHolds(int x0, int y0, int scale, uint8_t code,
                                            bool everyRow = false) {
  for (int y = 0; y < 192 * scale; y += everyRow ? 1 : scale)
    for (int x = 0; x < 256 * scale; x += 3) {
      const uint8_t pixel = GetPixel(x0 + x, y0 + y);
      if (pixel != code)
        return ::testing::AssertionFailure() << "pixel (" << x0 + x << ", " << y0 + y << ") is "
                                             << int{pixel} << ", not " << int{code};
    }
  return ::testing::AssertionSuccess();
}
