// The line editor polls the keyboard instead of waiting for a key, so that its
// cursor can flicker with the clock's hundredths. The PC's clock moves only on
// the timer tick, about every 55 ms, so passes in between would show the same
// cursor: between passes the editor waits for a key for up to that long,
// without using the processor, and a key ends the wait at once.
#include "ui/line_editor.h"

#include <string_view>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"

namespace {

constexpr int kCharWidth = 8;
constexpr uint32_t kPassIntervalMs = 55;
constexpr std::string_view kCursor = "_";

// Codes that are keys of the editor, never text.
bool IsExcludedCode(uint8_t code) {
  return code == kKeyExtended || code == kKeyBackspace || code == kKeyTab || code == kKeyEnter ||
         code == kKeyEsc;
}

char UpperCased(uint8_t code) {
  if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 'a' + 'A');
  return static_cast<char>(code);
}

struct Field {
  int x = 0;
  int y = 0;
  int width = 0;
  uint8_t background = 0;
};

void ClearField(const Field& field) {
  SetFillStyle(kSolidFill, field.background);
  Bar(field.x, field.y - 3, field.x + field.width, field.y + 9);
}

void DrawCursor(const Field& field, const std::string& text, uint8_t color) {
  SetColor(color);
  OutTextXY(field.x + kCharWidth + TextWidth(text), field.y, kCursor);
}

}  // namespace

std::string EditLine(int x, int y, uint8_t maxLen, uint8_t colour) {
  const Field field{x, y, (maxLen + 2) * kCharWidth, GetPixel(x, y)};
  ClearField(field);
  DiscardWaitingKeys();

  std::string text;
  uint8_t key = 0;
  // What the field shows now; a pass that would draw the same again skips the
  // drawing, so that the display is only presented again when it changed.
  bool drawn = false;
  bool cursorShown = false;
  while (key != kKeyEsc && key != kKeyEnter) {
    // Every code waiting now is one burst: an extended key, or keys typed
    // faster than one pass.
    size_t burst = 0;
    key = 0;
    while (KeyPressed()) {
      key = ReadKey();
      ++burst;
    }
    if (burst < 2 && !IsExcludedCode(key) && text.size() < maxLen) {
      text += UpperCased(key);
      ClearField(field);
      drawn = false;
    }
    if (key == kKeyBackspace && !text.empty()) {
      text.pop_back();
      ClearField(field);
      drawn = false;
    }
    const bool cursorOn = GetTimeOfDay().hundredths % 2 == 0;
    if (!drawn || cursorOn != cursorShown) {
      SetColor(colour);
      OutTextXY(x + kCharWidth, y, text);
      DrawCursor(field, text, cursorOn ? colour : field.background);
      drawn = true;
      cursorShown = cursorOn;
    }
    if (key != kKeyEsc && key != kKeyEnter) WaitForKeyFor(kPassIntervalMs);
  }
  DrawCursor(field, text, field.background);
  return key == kKeyEnter ? text : kEditCancelled;
}
