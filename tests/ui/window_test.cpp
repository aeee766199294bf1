// Windows, buttons, the error box and the screen save and restore, checked
// pixel by pixel at the coordinates the boxes are defined by.
#include "ui/window.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/screen_fixture.h"
#include "ui/stored_images.h"
#include "ui/ui_fixture.h"

namespace {

using Window = ScreenTest;

constexpr uint8_t kStripes[4] = {40, 14, 48, 52};  // red, yellow, green, cyan

// The stripe icon's pixel in column i, row r: 7 - r black pixels, eight of each
// stripe colour, r black pixels.
uint8_t IconPixel(int i, int r) {
  const int stripe = i - (7 - r);
  return stripe < 0 || stripe >= 32 ? 0 : kStripes[stripe / 8];
}

TEST(StripeIcon, IsStoredAsThirtyNineByEightStripesLeaningRight) {
  ASSERT_EQ(kStripeIcon.size(), 4u + 39 * 8);
  EXPECT_EQ(kStripeIcon[0] | kStripeIcon[1] << 8, 38);
  EXPECT_EQ(kStripeIcon[2] | kStripeIcon[3] << 8, 7);
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 39; ++i)
      ASSERT_EQ(kStripeIcon[4 + r * 39 + i], IconPixel(i, r)) << "column " << i << " row " << r;
  // The top row starts with 7 black pixels, the bottom row ends with 7.
  EXPECT_EQ(kStripeIcon[4 + 7], 40);
  EXPECT_EQ(kStripeIcon[4 + 7 * 39 + 31], 52);
}

// A window from (100, 50) to (300, 110), inset 3, in colour 25 on a black screen.
constexpr int kX = 100, kY = 50, kW = 200, kH = 60;

TEST_F(Window, TitledWindowHasBevelsTitleStripAndIcon) {
  DrawWindow(kX, kY, kW, kH, 25, 3, "Test", true);
  // R = 300, B = 110.
  // clang-format off
  ExpectPixels({
      {99, 50, 0},   {301, 50, 0},  {100, 111, 0},  {100, 49, 0},   // nothing outside
      {100, 50, 30}, {299, 50, 30}, {300, 50, 25},                  // light outer top
      {100, 51, 30}, {100, 109, 30}, {100, 110, 25},                // light outer left
      {300, 51, 20}, {300, 110, 20}, {101, 110, 20}, {299, 110, 20},  // dark outer right, bottom
      {101, 51, 25}, {102, 52, 25}, {298, 108, 25}, {150, 80, 25},  // between the edges, inside
      {103, 53, 20}, {103, 54, 20}, {103, 106, 20}, {103, 107, 25}, // dark inner top, left
      {297, 53, 25}, {297, 54, 30}, {297, 107, 30}, {104, 107, 30}, // light inner right, bottom
      {296, 106, 25},
      {104, 53, 0},  {296, 53, 0},  {104, 62, 0},  {296, 62, 0},    // the black strip
      {104, 63, 25}, {296, 63, 25}, {297, 62, 30},
      {249, 54, 0},  {289, 54, 0},  {296, 61, 0},                   // around the icon
  });
  // clang-format on
  ExpectText(105, 54, "Test", 15, 0);
  // The icon's top-left corner is at (R - 3 - 47, y + 4), 8 pixels before the strip's end.
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 39; ++i)
      ASSERT_EQ(GetPixel(250 + i, 54 + r), IconPixel(i, r)) << "icon column " << i << " row " << r;
}

TEST_F(Window, UntitledWindowHasNoStripAndIsNeverWidened) {
  const std::string longTitle(30, 'X');  // would need 303 pixels
  DrawWindow(kX, kY, kW, kH, 4, 3, longTitle, false);
  // clang-format off
  ExpectPixels({
      {300, 60, 20}, {301, 60, 0},                 // right edge where w puts it
      {104, 53, 20}, {296, 53, 20}, {150, 55, 4},  // dark inner top, red below it: no strip
      {250, 54, 4},  {105, 54, 4},                 // no icon, no title
  });
  // clang-format on
}

TEST_F(Window, TitleRaisesTheWidthToFitTextIconAndMargins) {
  struct Case {
    int16_t w;
    size_t titleLength;
    bool hasTitle;
    int16_t width;
  };
  // clang-format off
  const Case cases[] = {
      {100,  4, true,  100},   // 95 needed: wide enough
      { 95,  4, true,   95},   // exactly enough
      { 94,  4, true,   95},
      {  0,  0, true,   63},   // an empty title still needs the icon's room
      {100, 20, true,  223},
      {100, 20, false, 100},   // no title, no widening
      { -5,  4, true,   -5},   // compared unsigned: a negative width is "large"
      {100, 300, true, 2103},  // a title is cut to 255 characters
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(WindowWidth(c.w, std::string(c.titleLength, 'T'), c.hasTitle), c.width)
        << "w " << c.w << ", title of " << c.titleLength << (c.hasTitle ? "" : " (untitled)");
}

TEST_F(Window, WidenedWindowDrawsItsRightEdgeAndIconAtTheNewWidth) {
  DrawWindow(kX, kY, kW / 2, kH, 25, 3, std::string(20, 'T'), true);  // width 223, R = 323
  ExpectPixels({{323, 60, 20}, {324, 60, 0}, {322, 50, 30}});         // outer edges
  ExpectPixels({{319, 70, 25}, {320, 70, 30}, {319, 62, 0}});         // inner right edge, strip end
  for (int r = 0; r < 8; ++r) ASSERT_EQ(GetPixel(273 + 7, 54 + r), IconPixel(7, r));
}

TEST_F(Window, DrawWindowPutsTheDrawingStateBack) {
  const DrawingState before = SetOddState();
  DrawWindow(kX, kY, kW, kH, 25, 3, "Test", true);
  ExpectState(before, CurrentState());
  DrawWindow(kX, kY, kW, kH, 25, 3, "", false);
  ExpectState(before, CurrentState());
}

TEST_F(Window, ErrorBoxIsCentredRedWithItsMessageAndPutsTheScreenBack) {
  struct Case {
    std::string message;
    int w;  // the box is w + 1 pixels wide
  };
  const Case cases[] = {
      {"I/O Error", 111},  // 8 x 11 + 9 = 97: raised to the title's 111
      {"", 111},
      {"Error creating directory!", 225},
      {"Can't remove directory. Maybe not empty.", 345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    DrawPattern();
    const std::vector<uint8_t> before = ScreenCopy();
    const DrawingState state = SetOddState();
    KeyString() = std::string(kPressF8);
    const int x = (639 - c.w) / 2, y = 159;
    // clang-format off
    WaitScript script({{[&] {
                          ExpectPixels({
                              {x - 1, y, Pattern(x - 1, y)},        // outside: untouched
                              {x, y, 30}, {x + c.w - 1, y, 30},            // light outer top
                              {x + c.w, y + 1, 20}, {x + c.w, y + 28, 20}, // dark outer right
                              {x + 1, y + 28, 20},                         // dark outer bottom
                              {x + c.w + 1, y + 28, Pattern(x + c.w + 1, y + 28)},
                              {x, y + 29, Pattern(x, y + 29)},
                              {x + 4, y + 3, 0}, {x + c.w - 4, y + 12, 0},  // title strip
                              {x + 4, y + 24, 4}, {x + c.w - 5, y + 14, 4},  // red inside
                          });
                          ExpectText(x + 5, y + 4, "Error!", 15, 0);
                          ExpectText(319 - 4 * static_cast<int>(c.message.size()), y + 15,
                                     c.message, 14, 4);
                        },
                        "x"}});
    // clang-format on
    ShowError(static_cast<int16_t>(y), c.message);
    EXPECT_EQ(script.Taken(), 1u);
    EXPECT_EQ(ScreenCopy(), before);
    // Everything is back but the fill style, which the restore left solid black.
    ExpectState({state.colour, {kSolidFill, 0}, state.text}, CurrentState());
    EXPECT_EQ(KeyString(), kPressF8);  // the key that closed the box does not linger
  }
}

TEST_F(Window, KeysTypedBeforeTheErrorBoxCloseItAtOnceAndAreAllTaken) {
  HeadlessPushKeys("a" + std::string(kPressF1) + "b");
  WaitScript script({{nullptr, "x"}});
  ShowError(100, "I/O Error");
  EXPECT_EQ(script.Taken(), 0u);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_TRUE(Painted().empty());  // the black screen came back
}

TEST_F(Window, ErrorBoxClosesWhenTheWindowIsClosedFromOutside) {
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  RequestClose();
  ShowError(100, "I/O Error");
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(Window, SavedRectanglesComeBackExactlyOrBlackWhenTooLargeToSave) {
  struct Case {
    int left, top, right, bottom;
    bool saved;
  };
  // clang-format off
  const Case cases[] = {
      { 10,  20,  60,  50, true},
      { 60,  50,  10,  20, true},    // corners in any order
      {-10, -10,  20,  20, true},    // partly off the screen
      {600, 450, 700, 500, true},
      {  0,   0, 3448,  18, true},   // 65535 bytes: the largest image that can be saved
      {  0,   0, 253, 257, false},   // one byte too many for one 64 KB block
      {-50, 100, 700, 300, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "-" << c.right << "," << c.bottom);
    DrawPattern();
    const std::vector<uint8_t> before = ScreenCopy();
    SavedScreen saved = SaveScreenRect(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(saved.image.empty(), !c.saved);
    SetFillStyle(kSolidFill, 5);
    Bar(c.left, c.top, c.right, c.bottom);  // the box
    SetFillStyle(kSolidFill, 9);
    RestoreScreenRect(saved);
    EXPECT_EQ(GetFillSettings().pattern, kSolidFill);
    EXPECT_EQ(GetFillSettings().color, 0);
    if (c.saved) {
      EXPECT_EQ(ScreenCopy(), before);
    } else {
      EXPECT_EQ(ScreenCopy(), Blacked(before, c.left, c.top, c.right, c.bottom));
    }
    EXPECT_EQ(GraphResult(), kGrOk);  // a box too large to save is not a graphics error
  }
}

TEST_F(Window, ButtonsHaveShadowsAndOneHighlight) {
  ButtonRow row;
  row.count = 2;
  row.labels = {"  Yes  ", "No"};
  row.width = 56;
  row.top = 200;
  row.left = {250, 326};
  DrawButtonShadows(row);
  DrawButtons(row, 1);
  // Button 1 covers (250, 200)-(306, 213), its shadow (253, 203)-(309, 216).
  const std::vector<PixelCase> frame = {
      {249, 200, 0}, {250, 199, 0}, {250, 214, 0}, {252, 216, 0}, {310, 216, 0},
      {307, 202, 0}, {307, 203, 8}, {309, 216, 8}, {253, 216, 8}, {253, 214, 8},
      {385, 216, 8}, {385, 203, 8}, {386, 203, 0},
  };
  ExpectPixels(frame, "first lit");
  ExpectPixels({{250, 200, 2}, {306, 213, 2}}, "first lit");
  ExpectText(250, 203, "  Yes  ", 14, 2);
  ExpectText(346, 203, "No", 7, 0);
  DrawButtons(row, 2);
  ExpectPixels(frame, "second lit");  // the shadows stay
  ExpectPixels({{250, 200, 0}, {306, 213, 0}, {326, 200, 2}, {382, 213, 2}}, "second lit");
  ExpectText(250, 203, "  Yes  ", 7, 0);
  ExpectText(346, 203, "No", 14, 2);
}

}  // namespace
