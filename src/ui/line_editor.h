// The one-line text editor of the dialogs: typing and Backspace only, letters
// in upper case, a flickering "_" cursor, Enter to accept and Esc to cancel.
#pragma once

#include <cstdint>
#include <string>

// The text the editor returns when it was left with Esc: one character, code 27.
inline const std::string kEditCancelled(1, '\x1b');

// Edits a line whose field's reference point is (x, y): the field's colour is
// the screen pixel at (x, y) when the editor starts, the text starts at x + 8
// with its top at y and is drawn in `colour`. At most maxLen characters are
// taken. Returns the text on Enter (possibly empty) and kEditCancelled on Esc.
// Leaves the fill style solid in the field's colour and the drawing colour the
// field's colour; the text stays drawn on the field.
std::string EditLine(int x, int y, uint8_t maxLen, uint8_t colour);
