// The line editor on the headless screen: each key press arrives while the
// editor waits between its passes, as typing does, on the virtual clock.
#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/screen_fixture.h"
#include "ui/ui_fixture.h"

namespace {

constexpr int kX = 100;
constexpr int kY = 200;
constexpr uint8_t kField = 3;
constexpr uint8_t kInk = 0;

class LineEditor : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PutPixel(kX, kY, kField);
  }

  // One press each time the editor waits; a script that runs out closes the
  // program, so a test that never ends the editor fails instead of hanging.
  static std::vector<WaitStep> Steps(const std::vector<std::string>& presses) {
    std::vector<WaitStep> steps;
    for (const std::string& press : presses) steps.push_back({nullptr, press});
    steps.push_back({RequestClose, ""});
    return steps;
  }
  std::string Edit(const std::vector<std::string>& presses, uint8_t maxLen = 12) {
    WaitScript script(Steps(presses));
    return EditLine(kX, kY, maxLen, kInk);
  }
};

std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}

TEST_F(LineEditor, KeysMakeTheText) {
  struct Case {
    const char* what;
    std::vector<std::string> presses;
    uint8_t maxLen;
    std::string result;
  };
  const std::string enter(kPressEnter), esc(kPressEsc), bs(kPressBackspace);
  std::vector<std::string> thirteen(13, "x");
  thirteen.push_back(enter);
  std::vector<std::string> fullThenBack(12, "y");
  for (const std::string& k : {bs, std::string("z"), std::string("q"), enter})
    fullThenBack.push_back(k);
  const std::vector<Case> cases = {
      {"Enter at once", {enter}, 12, ""},
      {"letters upper-cased, others kept",
       {"n", "e", "w", " ", "d", "i", "r", enter},
       12,
       "NEW DIR"},
      {"codes above 127 and punctuation kept", {"\x82", "{", "~", "1", enter}, 12, "\x82{~1"},
      {"Esc cancels typed text", {"a", "b", esc}, 12, kEditCancelled},
      {"a thirteenth character is ignored", thirteen, 12, Repeat('X', 12)},
      {"Backspace frees a place", fullThenBack, 12, Repeat('Y', 11) + "Z"},
      {"Backspace on the empty text", {bs, bs, "k", enter}, 12, "K"},
      {"Backspace deletes the last", {"a", "b", bs, "c", enter}, 12, "AC"},
      {"cursor, function keys and Tab insert nothing",
       {std::string(kPressUp), std::string(kPressF5), std::string(kPressTab), "t", enter},
       12,
       "T"},
      {"two codes in one pass insert neither", {"ab", "c", enter}, 12, "C"},
      {"the last code of a burst still ends", {"ab", "c\r"}, 12, ""},
      {"Esc at the end of a burst cancels", {"d", "e\x1b"}, 12, kEditCancelled},
      {"maxLen 1", {"a", "b", enter}, 1, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Edit(c.presses, c.maxLen), c.result);
  }
}

TEST_F(LineEditor, KeysTypedBeforeItStartsAreDropped) {
  HeadlessPushKeys("z");
  EXPECT_EQ(Edit({"a", std::string(kPressEnter)}), "A");
}

TEST_F(LineEditor, FieldTextAndStateAfterwards) {
  SetColor(9);
  SetFillStyle(kSolidFill, 12);
  EXPECT_EQ(Edit({"h", "i", std::string(kPressEnter)}, 4), "HI");
  // The field is (x, y-3)-(x+(maxLen+2)*8, y+9) in the colour found at (x, y);
  // the text is drawn in ink from x+8; the cursor after it is gone.
  const int right = kX + 6 * 8;
  int ink = 0;
  for (int y = kY - 3; y <= kY + 9; ++y)
    for (int x = kX; x <= right; ++x) {
      const uint8_t pixel = GetPixel(x, y);
      const bool inText = x >= kX + 8 && x < kX + 24 && y >= kY && y < kY + 8;
      if (pixel == kInk) {
        EXPECT_TRUE(inText) << x << "," << y;
        ++ink;
      } else {
        EXPECT_EQ(pixel, kField) << x << "," << y;
      }
    }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(GetPixel(kX - 1, kY), 0);
  EXPECT_EQ(GetPixel(right + 1, kY), 0);
  EXPECT_EQ(GetColor(), kField);
  EXPECT_EQ(GetFillSettings().color, kField);
  EXPECT_EQ(GetFillSettings().pattern, kSolidFill);
}

// True when the cursor "_" (bottom row of its glyph) is drawn in ink after
// `chars` characters.
bool CursorShown(int chars) {
  const int left = kX + 8 + 8 * chars;
  for (int y = kY; y < kY + 8; ++y)
    for (int x = left; x < left + 8; ++x)
      if (GetPixel(x, y) == kInk) return true;
  return false;
}

// Each pass shows the cursor in ink when the hundredths it read were even, in
// the field's colour when odd; between passes the editor waits up to 55 ms
// for a key instead of polling on.
TEST_F(LineEditor, CursorFollowsTheHundredthsOfTheClock) {
  int shown = 0, hidden = 0;
  uint64_t last = 0;
  std::vector<WaitStep> steps{{nullptr, "a"}};
  for (int i = 0; i < 40; ++i)
    steps.push_back({[&] {
                       const bool even = MonotonicMs() / 10 % 2 == 0;
                       EXPECT_EQ(CursorShown(1), even) << MonotonicMs();
                       (even ? shown : hidden)++;
                       // One pass per wait of 55 ms (and the 1 ms poll before it).
                       if (last != 0) {
                         EXPECT_EQ(MonotonicMs() - last, 56u);
                       }
                       last = MonotonicMs();
                     },
                     ""});
  steps.push_back({nullptr, std::string(kPressEnter)});
  WaitScript script(steps);
  EXPECT_EQ(EditLine(kX, kY, 12, kInk), "A");
  EXPECT_EQ(script.Taken(), steps.size());
  EXPECT_GT(shown, 5);
  EXPECT_GT(hidden, 5);
  EXPECT_FALSE(CursorShown(1));
}

TEST_F(LineEditor, ACloseFromOutsideCancels) {
  WaitScript script({{nullptr, "a"}, {nullptr, "b"}, {RequestClose, ""}, {nullptr, "c"}});
  EXPECT_EQ(EditLine(kX, kY, 12, kInk), kEditCancelled);
  EXPECT_EQ(script.Taken(), 3u);
}

}  // namespace
