// Cursor movement, paging and selection on panels of 32 rows.
#include "panels/cursor.h"

#include <gtest/gtest.h>

#include "panel_fixture.h"
#include "panels/panel_draw.h"
#include "platform/screen_fixture.h"
#include "ui/ui_fixture.h"

namespace {

// Drives the cursor and selection functions on a panel filled with made-up entries, then checks
// the panel's fields and the pixels drawn. The fixture fixes the geometry at 32 visible rows, and
// the expected page numbers depend on that. Entries and topIndex count from 1 while screen rows
// count from 0, so row k shows entry topIndex + k. Tests set cursor and topIndex directly and call
// the drawing functions first where the old screen contents matter.
class PanelCursor : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetPanelGeometry(panel, 0, 35, 110, 408, 125, 3, 12);
    ASSERT_EQ(panel.visibleRows, 32);
  }
  int BarTop(int k) const { return 35 + 3 + 11 + 12 * k; }
  Panel panel;
};

using Move = void (*)(Panel&);

// Up from the first row puts the new entry on the last row, with the page start held at 1 or more:
// 50 becomes 49 and the top 49 - 31 = 18, while 20 becomes 19 and the top stops at 1. Down from
// the last row makes the new entry head the page instead. Paging moves the cursor by 32 and stops
// at the first or last entry.
TEST_F(PanelCursor, MovesAndPagesAsTheTableSays) {
  struct MoveCase {
    const char* what;
    Move move;
    uint16_t count, cursor, top;
    uint16_t newCursor, newTop;
  };
  // clang-format off
  const std::vector<MoveCase> cases = {
      {"up inside the page",            CursorUp,   100, 20, 10,  19, 10},
      {"up from a page at 33",          CursorUp,   100, 33, 33,  32, 1},
      {"up from a page at 20",          CursorUp,   100, 20, 20,  19, 1},
      {"up from a page at 50",          CursorUp,   100, 50, 50,  49, 18},
      {"up on entry 1",                 CursorUp,   100, 1,  1,   1,  1},
      {"down inside the page",          CursorDown, 40,  5,  1,   6,  1},
      {"down from the last row",        CursorDown, 40,  32, 1,   33, 33},
      {"down on the last entry",        CursorDown, 40,  40, 33,  40, 33},
      {"page down a whole page",        PageDown,   40,  5,  1,   37, 37},
      {"page down to the end",          PageDown,   40,  20, 1,   40, 33},
      {"page down near the end",        PageDown,   40,  37, 37,  40, 37},
      {"page down on the last entry",   PageDown,   40,  40, 33,  40, 33},
      {"page up to the start",          PageUp,     100, 10, 1,   1,  1},
      {"page up a whole page",          PageUp,     100, 50, 40,  18, 18},
      {"page up on entry 1",            PageUp,     100, 1,  1,   1,  1},
  };
  // clang-format on
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The one directory is "..", so the files number one less than the entries wanted.
    FillPanel(panel, 1, static_cast<uint16_t>(c.count - 1));
    panel.cursor = c.cursor;
    panel.topIndex = c.top;
    c.move(panel);
    EXPECT_EQ(panel.cursor, c.newCursor);
    EXPECT_EQ(panel.topIndex, c.newTop);
  }
}

TEST_F(PanelCursor, MovesRedrawTheBarOnTheNewRowOnly) {
  FillPanel(panel, 1, 39);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
  CursorDown(panel);
  // Column 5 lies inside the bar but left of the text at 7, so it shows the bar colour whatever
  // the name.
  EXPECT_EQ(GetPixel(5, BarTop(0) + 1), kPanelColour);
  EXPECT_EQ(GetPixel(5, BarTop(1) + 1), kCursorColour);
  // Down on the last row scrolls: entry 33 heads the page, rows below blank.
  panel.cursor = 32;
  DrawPanelList(panel);
  CursorDown(panel);
  // Entry 2 is F1000, so entry 33 is F1031. Entries 33 to 40 fill rows 0 to 7, which leaves row 8
  // as the first blank one.
  ExpectText(7, 35 + 17, "F1031    SCR", kFileText, kCursorColour);
  EXPECT_EQ(GetPixel(5, BarTop(8) + 1), kPanelColour);
  EXPECT_EQ(GetPixel(50, BarTop(9) + 5), kPanelColour);  // no text in row 9

  // Up on entry 1 and Down on the last entry draw nothing.
  for (uint16_t at : {uint16_t{1}, uint16_t{40}}) {
    panel.cursor = at;
    panel.topIndex = at == 1 ? 1 : 33;
    // Colour 99 is a marker: redrawing the list would paint over it.
    PutPixel(5, BarTop(0) + 1, 99);
    (at == 1 ? CursorUp : CursorDown)(panel);
    EXPECT_EQ(GetPixel(5, BarTop(0) + 1), 99);
  }
}

TEST_F(PanelCursor, SelectionTogglesFilesOnlyAndCountsThem) {
  FillPanel(panel, 2, 3);  // .., DIR1001, three files
  ToggleSelection(panel);  // ".." is not selected, the cursor moves
  EXPECT_EQ(panel.cursor, 2);
  EXPECT_EQ(panel.selectedCount, 0);
  panel.cursor = 5;
  ToggleSelection(panel);  // the last file: selected, the cursor stays
  EXPECT_EQ(panel.cursor, 5);
  EXPECT_TRUE(panel.Entry(5).selected);
  EXPECT_EQ(panel.selectedCount, 1);
  ExpectText(7, 35 + 17 + 4 * 12, "F1002    SCR", kSelectedText, kCursorColour);
  ToggleSelection(panel);
  EXPECT_FALSE(panel.Entry(5).selected);
  EXPECT_EQ(panel.selectedCount, 0);

  // The flag is set by hand here, so the count must be set with it; inverting three files with one
  // selected then gives two.
  panel.Entry(3).selected = 1;
  panel.selectedCount = 1;
  InvertSelection(panel);
  EXPECT_EQ(panel.selectedCount, 2);
  EXPECT_FALSE(panel.Entry(3).selected);
  EXPECT_TRUE(panel.Entry(4).selected && panel.Entry(5).selected);
  EXPECT_FALSE(panel.Entry(1).selected || panel.Entry(2).selected);
  EXPECT_EQ(panel.cursor, 5);
  InvertSelection(panel);
  EXPECT_EQ(panel.selectedCount, 1);
  EXPECT_TRUE(panel.Entry(3).selected);

  FillPanel(panel, 3, 0);  // directories only: nothing changes, the list is redrawn
  PutPixel(50, BarTop(1) + 1, 99);
  InvertSelection(panel);
  EXPECT_EQ(panel.selectedCount, 0);
  EXPECT_EQ(GetPixel(50, BarTop(1) + 1), kPanelColour);
}

TEST_F(PanelCursor, EmptyPanelIgnoresEveryMove) {
  // With false there is not even a ".." entry; cursor and topIndex still stay at 1, so a cursor of
  // 1 does not prove that an entry exists.
  FillPanel(panel, 0, 0, false);
  for (Move move : {CursorUp, CursorDown, PageUp, PageDown, ToggleSelection}) {
    move(panel);
    EXPECT_EQ(panel.cursor, 1);
    EXPECT_EQ(panel.topIndex, 1);
  }
  EXPECT_TRUE(Painted().empty());
}

// A cursor past the last visible row, top + 31, gets the page start cursor - 16. On page 40, entry
// 71 is still visible and the page stays, while entry 72 moves it to 56.
TEST(KeepCursorVisible, CentresACursorBelowThePage) {
  struct VisibleCase {
    uint16_t cursor, top, newTop;
  };
  Panel panel;
  panel.visibleRows = 32;
  for (const VisibleCase& c : std::vector<VisibleCase>{
           {33, 1, 17}, {32, 1, 1}, {100, 1, 84}, {5, 5, 5}, {71, 40, 40}, {72, 40, 56}}) {
    panel.cursor = c.cursor;
    panel.topIndex = c.top;
    KeepCursorVisible(panel);
    EXPECT_EQ(panel.topIndex, c.newTop) << c.cursor << " on page " << c.top;
  }
}

}  // namespace
