// Rows of the 8-bit indexed screen as the window shows them, for the tests
// and the benchmark of the pixel conversion: the same seed gives the same row.
#pragma once

#include <cstdint>
#include <vector>

enum class ScreenRowShape {
  PictureX2,  // a picture row at x2: 16-pixel cells of an ink and a paper
              // (pairs of equal bytes), one cell in six a FLASH cell whose two
              // entries lie in two other groups of sixteen
  PanelText,  // file manager text: background, letters, and a cursor bar
              // of a third colour
  Random,     // any byte anywhere
};

std::vector<uint8_t> SampleScreenRow(ScreenRowShape shape, int width, uint32_t seed);
