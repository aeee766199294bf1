// Reads text back from the screen: each 8x8 cell is matched against the font's
// glyphs, taking pixels of `colour` as set and every other pixel as clear.
#pragma once

#include <cstdint>
#include <string>

// The `length` characters drawn with their top-left corner at (x, y); a cell
// that matches no glyph reads as '?', and a cell without a pixel of the colour
// as ' '. Trailing blanks are cut.
std::string ScreenText(int x, int y, int length, uint8_t colour);

// The message of an "Error!" box at the file manager's place (top at a third
// of the screen's height), read for `length` characters; "" when none shows.
std::string ErrorBoxMessage(int length);
