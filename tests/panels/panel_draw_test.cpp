// Panel geometry and drawing, checked at the pixels and colours the layout
// fixes: rows 12 pixels apart from y + border + 11, text 7 pixels in.
#include "panels/panel_draw.h"

#include <gtest/gtest.h>

#include "panel_fixture.h"
#include "platform/screen_fixture.h"
#include "ui/ui_fixture.h"

namespace {

// Checks the panel's layout numbers, then draws frames, lists and cursor bars and reads the pixels
// back. The fixture sets the geometry from the current screen height, which gives 32 rows on the
// default screen. List drawing does not include the frame, so tests that skip the frame see black
// around the bars. Expected positions come from the helpers below, which take a row counted from
// 0, not an entry number.
class PanelDrawing : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetPanelGeometry(panel, 0, 35, 110, static_cast<int16_t>(GetMaxY() - 71), 125, 3, 12);
  }
  // Top-left corner of row k's text and bar.
  int TextX() const { return panel.x + 7; }
  // Text starts 3 pixels below the top of its bar: 52 against 49 for row 0. The bar's first three
  // lines therefore hold no text, and the tests check its colour there.
  int TextY(int k) const { return panel.y + 3 + 14 + 12 * k; }
  int BarTop(int k) const { return panel.y + 3 + 11 + 12 * k; }
  // Every pixel of the rectangle has `colour`.
  static void ExpectFilled(int left, int top, int right, int bottom, uint8_t colour) {
    // Both edges are included. A failed ASSERT leaves only this helper, so a bad rectangle reports
    // one pixel and the calling test goes on.
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        ASSERT_EQ(GetPixel(x, y), colour) << "at (" << x << ", " << y << ")";
  }
  Panel panel;
};

TEST_F(PanelDrawing, GeometryFollowsTheScreenSize) {
  struct ModeCase {
    int16_t mode;
    int height, visibleRows, previewXSmall, rightX, slideshowRows;
  };
  for (const ModeCase& c : std::vector<ModeCase>{{kMode640x480, 408, 32, 191, 529, 36},
                                                 {kMode800x600, 528, 42, 271, 689, 46},
                                                 {kMode1024x768, 696, 56, 383, 913, 60}}) {
    // The mode must be set first, because the sizes below are read from the screen. At 640x480 the
    // largest coordinates are 639 and 479, giving x = 639 - 110 = 529 and height 479 - 71 = 408.
    ASSERT_TRUE(SetGraphMode(c.mode));
    const int16_t maxX = static_cast<int16_t>(GetMaxX()), maxY = static_cast<int16_t>(GetMaxY());
    SetPanelGeometry(panel, static_cast<int16_t>(maxX - 110), 35, 110,
                     static_cast<int16_t>(maxY - 71), 2, 3, 12);
    EXPECT_EQ(panel.height, c.height);
    EXPECT_EQ(panel.x, c.rightX);
    EXPECT_EQ(panel.visibleRows, c.visibleRows);
    EXPECT_EQ(panel.previewXSmall, c.previewXSmall);
    EXPECT_EQ(panel.previewXLarge, 2);
    EXPECT_EQ(panel.rowHeight, 12);
    EXPECT_EQ(panel.charWidth, 8);
    // The taller slideshow panel starts at y 13; at 640x480 its height is 479 - 25 = 454, which
    // holds 36 rows of 12 pixels.
    SetPanelGeometry(panel, 0, 13, 110, static_cast<int16_t>(maxY - 25), 125, 3, 12);
    EXPECT_EQ(panel.visibleRows, c.slideshowRows);
  }
}

// A name with a dot is padded to eight characters and a space, even if the extension is empty, as
// "X." shows. Names without a dot, and "..", stay unpadded.
TEST(EntryNameFormat, PutsTheExtensionInColumnsTenToTwelve) {
  struct NameCase {
    const char* name;
    const char* shown;
  };
  for (const NameCase& c : std::vector<NameCase>{{"GAME.SCR", "GAME     SCR"},
                                                 {"ABCDEFGH.BMP", "ABCDEFGH BMP"},
                                                 {"A.B", "A        B"},
                                                 {"X.", "X        "},
                                                 {"ZX", "ZX"},
                                                 {"..", ".."},
                                                 {"README", "README"}})
    EXPECT_EQ(FormatEntryName(c.name), c.shown) << c.name;
}

TEST_F(PanelDrawing, RowsShowEachKindInItsColourOnThePanelGrey) {
  FillPanel(panel, 2, 3);  // .., DIR1001, F1000.SCR, F1001.SCR, F1002.SCR
  panel.Entry(3).isPicture = 1;
  panel.Entry(4).selected = 1;
  // An entry that is both picture and selected must show the selected colour.
  panel.Entry(5).isPicture = panel.Entry(5).selected = 1;
  // An unusual drawing state is set before the call so that the check after it shows that the
  // caller's state is restored.
  const DrawingState odd = SetOddState();
  DrawPanelList(panel);
  ExpectState(odd, CurrentState());
  ExpectText(TextX(), TextY(0), "..", kDirectoryText, kPanelColour);
  ExpectText(TextX(), TextY(1), "DIR1001", kDirectoryText, kPanelColour);
  ExpectText(TextX(), TextY(2), "F1000    SCR", kPictureText, kPanelColour);
  ExpectText(TextX(), TextY(3), "F1001    SCR", kSelectedText, kPanelColour);
  ExpectText(TextX(), TextY(4), "F1002    SCR", kSelectedText, kPanelColour);
  // The bars span x + 5 .. x + 104; the rows below the last entry are clear.
  ExpectFilled(5, BarTop(0), 104, BarTop(0) + 2, kPanelColour);
  ExpectFilled(5, BarTop(5), 104, BarTop(32), kPanelColour);
  EXPECT_EQ(GetPixel(4, BarTop(0)), 0);
  EXPECT_EQ(GetPixel(105, BarTop(0)), 0);
}

TEST_F(PanelDrawing, AShorterListLeavesNoNamesOfTheLongerOneAndAnEmptyOneClearsAll) {
  FillPanel(panel, 1, 60);
  DrawPanelList(panel);
  // The 32nd row's bar ends at y = 433, above the frame's bottom edge at 443.
  EXPECT_EQ(BarTop(32), 433);
  ExpectText(TextX(), TextY(31), "F1030    SCR", kFileText, kPanelColour);
  FillPanel(panel, 1, 3);
  DrawPanelList(panel);
  // Four entries remain, so everything from row 4 down must be cleared, including rows the new
  // list does not reach.
  ExpectFilled(5, BarTop(4), 104, 433, kPanelColour);
  EXPECT_EQ(GetPixel(5, 434), 0);

  FillPanel(panel, 0, 0, false);
  DrawPanelList(panel);
  ExpectFilled(5, BarTop(0), 104, 433, kPanelColour);
  DrawCursorRow(kCursorColour, panel);  // an empty cyan bar in the first row
  // A bar includes the first line of the next row: row 0 covers y 49 to 61, and grey starts again
  // at 62.
  ExpectFilled(5, BarTop(0), 104, BarTop(1), kCursorColour);
  ExpectFilled(5, BarTop(1) + 1, 104, 433, kPanelColour);
}

TEST_F(PanelDrawing, CursorRowDrawsTheBarAndRemovesItAgain) {
  FillPanel(panel, 1, 40);
  panel.topIndex = 10;
  // With page start 10, entry 12 is on row 2, and its name is F1010 because entry 2 is F1000.
  panel.cursor = 12;
  DrawPanelList(panel);
  const DrawingState odd = SetOddState();
  DrawCursorRow(kCursorColour, panel);
  ExpectState(odd, CurrentState());
  ExpectFilled(5, BarTop(2), 104, BarTop(2) + 2, kCursorColour);
  ExpectText(TextX(), TextY(2), "F1010    SCR", kFileText, kCursorColour);
  DrawCursorRow(kPanelColour, panel);
  ExpectText(TextX(), TextY(2), "F1010    SCR", kFileText, kPanelColour);
  ExpectFilled(5, BarTop(2), 104, BarTop(2) + 2, kPanelColour);
}

TEST_F(PanelDrawing, FrameIsATitledWindowAndBlankingMakesItBlack) {
  DrawPanelFrame(panel);
  EXPECT_EQ(GetPixel(50, 35 + 3 + 20), kPanelColour);    // the window's fill
  EXPECT_EQ(GetPixel(panel.x + 5, panel.y + 3 + 9), 0);  // the title strip
  ExpectText(panel.x + 5, panel.y + 4, "Files", 15, 0);
  BlankPanel(panel);
  ExpectFilled(0, 35, 110, 35 + 408, 0);
  EXPECT_TRUE(Painted().empty());
  // Blanking removed the frame as well, so it has to be drawn again before the list.
  DrawPanelFrame(panel);
  FillPanel(panel, 1, 3);
  DrawPanelList(panel);
  ClearPanelList(panel);
  // The area checked is slightly larger than the bars, x 4 to 106 and y 48 to 439, so it also
  // covers the window fill around them.
  ExpectFilled(4, 35 + 13, 106, 35 + 408 - 4, kPanelColour);
}

}  // namespace
