// Helpers for the dialog tests: a patterned screen to see what a box covered,
// a whole-screen copy to compare, and a script of what to check and press each
// time a modal box waits for a key.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless.h"

// Colour 1 + (x + 3y) % 90 at every pixel: no pixel is black and every colour
// stays below the range the picture engine reprograms.
inline uint8_t Pattern(int x, int y) {
  return static_cast<uint8_t>(1 + (x + 3 * y) % 90);
}
inline void DrawPattern() {
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, Pattern(x, y));
}

inline std::vector<uint8_t> ScreenCopy() {
  const ScreenView view = GetScreenView();
  return std::vector<uint8_t>(view.pixels, view.pixels + view.width * view.height);
}
// A screen copy with the rectangle (corners in any order) in black, clipped.
inline std::vector<uint8_t> Blacked(std::vector<uint8_t> screen, int left, int top, int right,
                                    int bottom) {
  const int width = GetMaxX() + 1;
  for (int y = std::max(0, std::min(top, bottom)); y <= std::min(GetMaxY(), std::max(top, bottom));
       ++y)
    for (int x = std::max(0, std::min(left, right));
         x <= std::min(GetMaxX(), std::max(left, right)); ++x)
      screen[y * width + x] = 0;
  return screen;
}

struct PixelCase {
  int x, y;
  uint8_t colour;
};
inline void ExpectPixels(const std::vector<PixelCase>& cases, const std::string& where = "") {
  for (const PixelCase& c : cases)
    EXPECT_EQ(GetPixel(c.x, c.y), c.colour) << where << " at (" << c.x << ", " << c.y << ")";
}

// Text drawn left/top at (x, y): glyph pixels in `colour`, the others in `paper`.
inline void ExpectText(int x, int y, const std::string& text, uint8_t colour, uint8_t paper) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const bool set = kFont8x8[static_cast<uint8_t>(text[i])][row] & (0x80 >> col);
        const int px = x + static_cast<int>(i) * 8 + col;
        ASSERT_EQ(GetPixel(px, y + row), set ? colour : paper)
            << "\"" << text << "\" character " << i << " at (" << px << ", " << y + row << ")";
      }
}

// Each time the code under test waits for a key with none queued, the next
// step runs its check and queues its keys; steps left over mean the box closed
// early. Returns the number of steps taken so far.
struct WaitStep {
  std::function<void()> check;
  std::string keys;
};
class WaitScript {
 public:
  explicit WaitScript(std::vector<WaitStep> steps)
      : steps_(std::make_shared<std::vector<WaitStep>>(std::move(steps))),
        next_(std::make_shared<size_t>(0)) {
    HeadlessSetIdleHook([steps = steps_, next = next_] {
      if (*next >= steps->size()) return;
      const WaitStep& step = (*steps)[(*next)++];
      if (step.check) step.check();
      HeadlessPushKeys(step.keys);
    });
  }
  ~WaitScript() { HeadlessSetIdleHook(nullptr); }
  size_t Taken() const { return *next_; }
  size_t Size() const { return steps_->size(); }

 private:
  std::shared_ptr<std::vector<WaitStep>> steps_;
  std::shared_ptr<size_t> next_;
};

// The drawing state, to check that a routine put it back.
struct DrawingState {
  uint8_t colour;
  FillSettings fill;
  TextSettings text;
};
inline DrawingState CurrentState() {
  return {GetColor(), GetFillSettings(), GetTextSettings()};
}
inline void ExpectState(const DrawingState& expected, const DrawingState& actual) {
  EXPECT_EQ(actual.colour, expected.colour);
  EXPECT_EQ(actual.fill.pattern, expected.fill.pattern);
  EXPECT_EQ(actual.fill.color, expected.fill.color);
  EXPECT_EQ(actual.text.charSize, expected.text.charSize);
  EXPECT_EQ(actual.text.horiz, expected.text.horiz);
  EXPECT_EQ(actual.text.vert, expected.text.vert);
  EXPECT_EQ(actual.text.font, expected.text.font);
  EXPECT_EQ(actual.text.direction, expected.text.direction);
}
// An unusual drawing state that no routine would choose by itself.
inline DrawingState SetOddState() {
  SetColor(9);
  SetFillStyle(kSolidFill, 11);
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  SetTextJustify(kRightText, kCenterText);
  return CurrentState();
}
