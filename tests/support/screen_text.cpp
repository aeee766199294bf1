/*
 * Recognises text by rebuilding each cell's bitmap from the pixels of one colour and searching the
 * font for the same eight rows, so the reading position must match the drawn one to the pixel.
 */
#include "support/screen_text.h"

#include "platform/font.h"
#include "platform/graphics.h"

namespace {

char CellChar(int x, int y, uint8_t colour) {
  uint8_t rows[8];
  for (int r = 0; r < 8; ++r) {
    rows[r] = 0;
    for (int c = 0; c < 8; ++c)
      if (GetPixel(x + c, y + r) == colour) rows[r] |= static_cast<uint8_t>(0x80 >> c);
  }
  // Printable characters first, so that a blank cell reads as a space.
  for (int code = 32; code < 256; ++code) {
    bool same = true;
    for (int r = 0; r < 8 && same; ++r) same = kFont8x8[code][r] == rows[r];
    if (same) return static_cast<char>(code);
  }
  return '?';
}

}  // namespace

std::string ScreenText(int x, int y, int length, uint8_t colour) {
  std::string text;
  for (int i = 0; i < length; ++i) text += CellChar(x + 8 * i, y, colour);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ErrorBoxMessage(int length) {
  constexpr uint8_t kYellow = 14;
  constexpr int kTextTop = 15;  // below the box's top
  // Half a line of 8-pixel characters is 4 * length: 15 characters start 60 pixels left of the
  // centre, and a length off by one reads half a cell aside.
  return ScreenText(GetMaxX() / 2 - 4 * length, GetMaxY() / 3 + kTextTop, length, kYellow);
}
