#include "sample_screen_rows.h"

#include <random>

namespace {

// The picture's colour codes: base colours 0x70 + n, and a FLASH cell's
// two flash codes 0x80 + 16 * ink + paper and 0x80 + 16 * paper + ink.
void PictureRow(std::vector<uint8_t>& row, std::mt19937& random) {
  for (size_t cell = 0; cell < row.size(); cell += 16) {
    const int ink = static_cast<int>(random() % 16);
    const int paper = static_cast<int>(random() % 16);
    uint8_t inkCode = static_cast<uint8_t>(0x70 + ink);
    uint8_t paperCode = static_cast<uint8_t>(0x70 + paper);
    if (random() % 6 == 0) {
      inkCode = static_cast<uint8_t>(0x80 + 16 * (ink & 7) + (paper & 7));
      paperCode = static_cast<uint8_t>(0x80 + 16 * (paper & 7) + (ink & 7));
    }
    const uint32_t bits = random();
    for (size_t x = cell; x < cell + 16 && x < row.size(); ++x)
      row[x] = (bits >> ((x - cell) / 2)) & 1 ? inkCode : paperCode;
  }
}

// Letters 8 pixels wide in white (0x0F) on blue (0x01); a third of the row
// lies under a cyan cursor bar (0x03) with black letters (0x00).
void PanelRow(std::vector<uint8_t>& row, std::mt19937& random) {
  const size_t barFrom = row.size() / 3, barTo = 2 * row.size() / 3;
  for (size_t x = 0; x < row.size(); ++x) {
    const bool bar = x >= barFrom && x < barTo;
    const bool letter = (random() % 3) == 0;
    row[x] = bar ? (letter ? 0x00 : 0x03) : (letter ? 0x0F : 0x01);
  }
}

}  // namespace

std::vector<uint8_t> SampleScreenRow(ScreenRowShape shape, int width, uint32_t seed) {
  std::vector<uint8_t> row(static_cast<size_t>(width));
  std::mt19937 random(seed);
  switch (shape) {
    case ScreenRowShape::PictureX2:
      PictureRow(row, random);
      break;
    case ScreenRowShape::PanelText:
      PanelRow(row, random);
      break;
    case ScreenRowShape::Random:
      for (uint8_t& byte : row) byte = static_cast<uint8_t>(random());
      break;
  }
  return row;
}
