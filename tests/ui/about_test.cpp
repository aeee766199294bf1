// The About box at every screen size, its keys, and the stored logo's content.
#include "ui/about.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/screen_fixture.h"
#include "ui/stored_images.h"
#include "ui/ui_fixture.h"

namespace {

using About = ScreenTest;

uint8_t LogoPixel(int x, int y) {
  return kAboutLogo[4 + y * 102 + x];
}

bool GlyphSet(char c, int col, int row) {
  return col >= 0 && col < 8 && row >= 0 && row < 8 &&
         (kFont8x8[static_cast<uint8_t>(c)][row] & (0x80 >> col));
}

// A line drawn white at (tx, ty) over a black copy two pixels right and one
// down, on the window's grey.
void ExpectShadowedLine(int tx, int ty, std::string_view line) {
  for (int y = ty; y < ty + 9; ++y)
    for (int x = tx; x < tx + 8 * static_cast<int>(line.size()) + 2; ++x) {
      auto set = [&](int px, int py) {
        const int i = (px - tx) / 8;
        return px >= tx && i < static_cast<int>(line.size()) &&
               GlyphSet(line[i], (px - tx) % 8, py - ty);
      };
      const uint8_t expected = set(x, y) ? 15 : set(x - 2, y - 1) ? 0 : 25;
      ASSERT_EQ(GetPixel(x, y), expected) << "\"" << line << "\" at (" << x << ", " << y << ")";
    }
}

TEST_F(About, BoxIsCentredAtEveryScreenSizeAndTheScreenComesBack) {
  struct Case {
    int16_t mode;
    int x0, y0;
  };
  const Case cases[] = {
      {kMode640x480, 179, 206}, {kMode800x600, 259, 266}, {kMode1024x768, 371, 350}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    ASSERT_TRUE(SetGraphMode(c.mode));
    DrawPattern();
    const std::vector<uint8_t> before = ScreenCopy();
    const int x0 = c.x0, y0 = c.y0;
    auto whileOpen = [&] {
      // clang-format off
      ExpectPixels({
          {x0, y0, 30}, {x0 + 279, y0, 30}, {x0 + 280, y0 + 1, 20},   // bevels
          {x0 + 280, y0 + 66, 20}, {x0 + 1, y0 + 66, 20},
          {x0 + 110, y0 + 40, 25}, {x0 + 270, y0 + 60, 25},           // grey inside
          {x0 + 4, y0 + 12, 0}, {x0 + 276, y0 + 3, 0},                // title strip
          {x0 + 230 + 7, y0 + 4, 40}, {x0 + 230, y0 + 11, 40},        // stripe icon
      });
      // clang-format on
      ExpectText(x0 + 5, y0 + 4, "About", 15, 0);
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 102; ++x)
          ASSERT_EQ(GetPixel(x0 + 4 + x, y0 + 13 + y), LogoPixel(x, y))
              << "logo " << x << ", " << y;
      for (int i = 0; i < 3; ++i) ExpectShadowedLine(x0 + 116, y0 + 19 + 14 * i, kAboutLines[i]);
    };
    WaitScript script({{whileOpen, "x"}});
    ShowAbout();
    EXPECT_EQ(script.Taken(), 1u);
    EXPECT_EQ(ScreenCopy(), before);
  }
}

TEST_F(About, LinesAreTwoCreditsAroundTheRule) {
  EXPECT_EQ(kAboutLines[1], std::string(19, '\xC4'));
  for (std::string_view line : {kAboutLines[0], kAboutLines[2]}) {
    EXPECT_FALSE(line.empty());
    EXPECT_LE(line.size(), 19u);
  }
}

TEST_F(About, KeysTypedBeforeDoNotCloseItAndTheClosingKeyIsTakenWhole) {
  const DrawingState state = SetOddState();
  KeyString() = std::string(kPressF1);
  HeadlessPushKeys("ab");
  WaitScript script({{nullptr, std::string(kPressF10)}});
  ShowAbout();
  EXPECT_EQ(script.Taken(), 1u);
  EXPECT_TRUE(KeyQueueEmpty());      // both codes of F10 were taken
  EXPECT_EQ(KeyString(), kPressF1);  // and do not reach the file manager
  ExpectState({state.colour, {kSolidFill, 0}, state.text}, CurrentState());
}

TEST_F(About, ClosingTheWindowFromOutsideClosesIt) {
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  WaitScript script({{[] { RequestClose(); }, ""}});
  ShowAbout();
  EXPECT_EQ(ScreenCopy(), before);
}

TEST(AboutLogo, IsLetteringInHuesOutlinedOnTheWindowGrey) {
  ASSERT_EQ(kAboutLogo.size(), 4u + 102 * 50);
  EXPECT_EQ(kAboutLogo[0] | kAboutLogo[1] << 8, 101);
  EXPECT_EQ(kAboutLogo[2] | kAboutLogo[3] << 8, 49);
  auto isHue = [](uint8_t c) { return c >= 40 && c <= 52; };
  std::set<uint8_t> used;
  int smallLettering = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 102; ++x) {
      const uint8_t c = LogoPixel(x, y);
      used.insert(c);
      smallLettering += c == 148;
      // The edges are the window's grey, so the logo blends into it.
      if (x == 0 || y == 0 || x == 101 || y == 49) {
        ASSERT_EQ(c, 25) << x << ", " << y;
      }
    }
  for (uint8_t c : used)
    EXPECT_TRUE(c == 20 || c == 25 || c == 30 || isHue(c) || c == 148) << "index " << int(c);
  EXPECT_GT(smallLettering, 0);
  // The hues run from red on the left through yellow and green to cyan: one
  // hue per column, never going back.
  std::vector<uint8_t> hues;  // of the columns that hold any
  for (int x = 0; x < 102; ++x) {
    uint8_t columnHue = 0;
    for (int y = 0; y < 50; ++y) {
      const uint8_t c = LogoPixel(x, y);
      if (!isHue(c)) continue;
      if (columnHue) {
        ASSERT_EQ(c, columnHue) << "column " << x;
      }
      columnHue = c;
    }
    if (columnHue) hues.push_back(columnHue);
  }
  ASSERT_GT(hues.size(), 50u);
  EXPECT_EQ(hues.front(), 40);
  EXPECT_EQ(hues.back(), 52);
  EXPECT_TRUE(std::is_sorted(hues.begin(), hues.end()));
  // The large letters (above the rule) are outlined: no hue pixel of them
  // touches the grey background.
  for (int y = 1; y < 29; ++y)
    for (int x = 1; x < 101; ++x) {
      if (!isHue(LogoPixel(x, y))) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          ASSERT_NE(LogoPixel(x + dx, y + dy), 25) << "letter pixel " << x << ", " << y;
    }
}

}  // namespace
