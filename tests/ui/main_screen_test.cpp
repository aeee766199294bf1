// The main screen's pieces in the rectangles the layout gives them in each
// mode, each piece putting the drawing state back.
#include "ui/main_screen.h"

#include <gtest/gtest.h>

#include "panels/panel_fixture.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/screen_fixture.h"
#include "ui/ui_fixture.h"

namespace {

// Checks the main screen through sampled pixels, the drawing state and fixed text columns. The
// fixture resets the shared options and view and fills the panels before each test, then frees the
// panels afterwards. One test redraws the whole screen in three graphics modes, one calls the
// pieces singly, and the last compares strings without drawing.
struct Box {
  // All four edges are inclusive: `right` and `bottom` are the last column and row of the window,
  // so a full-width box ends at GetMaxX().
  int left, top, right, bottom;
};

// A window drawn by the toolkit over the box: light outer top-left edge,
// dark outer bottom-right edge, the fill inside.
void ExpectWindow(const Box& b, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(GetPixel(b.left, b.top), 30);
  // The light edge is sampled up to right - 1 and the dark one from top + 1, so the top-right
  // corner, where they meet, is left unchecked.
  EXPECT_EQ(GetPixel(b.right - 1, b.top), 30);
  EXPECT_EQ(GetPixel(b.left, b.bottom - 1), 30);
  EXPECT_EQ(GetPixel(b.right, b.top + 1), 20);
  EXPECT_EQ(GetPixel(b.right, b.bottom), 20);
  EXPECT_EQ(GetPixel(b.left + 1, b.bottom), 20);
  EXPECT_EQ(GetPixel(b.left + 5, b.bottom - 5), 25);
}

class MainScreen : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ResetDisplayOptions();
    View() = ViewState{};
    View().screenSize = 0;
    for (Panel& panel : Panels()) FillPanel(panel, 1, 5);
  }
  void TearDown() override {
    for (Panel& panel : Panels()) FreePanel(panel);
    ScreenTest::TearDown();
  }
};

TEST_F(MainScreen, PiecesFillTheirRectanglesInEveryMode) {
  for (int16_t mode : {kMode640x480, kMode800x600, kMode1024x768}) {
    ASSERT_TRUE(SetGraphMode(mode));
    const int maxX = GetMaxX(), maxY = GetMaxY();
    SCOPED_TRACE(maxX);
    // Taken after the mode change, so the comparison covers RedrawScreen alone.
    const DrawingState odd = SetOddState();
    RedrawScreen();
    ExpectState(odd, CurrentState());
    ExpectWindow({0, 11, maxX, 34}, "information panel");
    // At 640x480 maxY is 479: the side panels span rows 35 to 443, the key bar 444 to 467, and row
    // 468 is black again.
    ExpectWindow({0, 35, 110, maxY - 36}, "left panel");
    ExpectWindow({maxX - 110, 35, maxX, maxY - 36}, "right panel");
    ExpectWindow({0, maxY - 35, maxX, maxY - 12}, "key bar");
    EXPECT_EQ(GetPixel(0, 10), 0);  // the strips between the pieces stay black
    EXPECT_EQ(GetPixel(maxX / 2, maxY - 11), 0);
    EXPECT_EQ(View().previewX, (maxX - 256) / 2);
  }
}

TEST_F(MainScreen, EveryPiecePutsTheDrawingStateBack) {
  LayOutPanels();
  Engine().formatTag = "bmp16c";
  // The unary plus turns each captureless lambda into a plain function pointer, giving the braced
  // list a single element type.
  for (auto piece :
       {+[] { DrawInfoFrame(); }, +[] { DrawInfoPanel(true); }, +[] { DrawInfoPanel(false); },
        +[] { DrawKeyBar(); }, +[] { ShowFormatTag(); }, +[] { EraseFormatTag(); }}) {
    const DrawingState odd = SetOddState();
    piece();
    ExpectState(odd, CurrentState());
  }
  // Relies on EraseFormatTag being last in the list, after ShowFormatTag.
  EXPECT_EQ(Engine().formatTag, "     ");
}

TEST_F(MainScreen, InformationPanelTextsLineUpColumnByColumn) {
  // The loops below index 70 characters, so a wrong length must stop the test here.
  ASSERT_EQ(kInfoHotLetters.size(), 70u);
  ASSERT_EQ(kInfoLabels.size(), 70u);
  ASSERT_EQ(kInfoEraseLine.size(), 70u);
  ASSERT_EQ(kKeyBarKeys.size(), kKeyBarWords.size());
  // The erase line blocks exactly the value columns (from 1).
  std::string blocks;
  for (size_t i = 0; i < 70; ++i) blocks += kInfoEraseLine[i] == '\xDB' ? '#' : ' ';
  EXPECT_EQ(blocks, "     ###        ####         ###        ###          ###           ###");
  Options().flash = 2;
  Options().picMode = 0;
  Options().inverse = 1;
  const std::string values = InfoValueLine();
  ASSERT_EQ(values.size(), 70u);
  // Blanks may fall anywhere, but a visible character outside a block would not be covered by the
  // erase line.
  for (size_t i = 0; i < 70; ++i)
    if (values[i] != ' ') {
      EXPECT_EQ(blocks[i], '#') << "value text in column " << i + 1;
    }
  EXPECT_EQ(values.substr(5, 3), "ON ");    // Attr, columns 6-8
  EXPECT_EQ(values.substr(16, 4), "128c");  // Flash, 17-20
  EXPECT_EQ(values.substr(29, 3), "ON ");   // Bright, 30-32
  EXPECT_EQ(values.substr(40, 3), "ON ");   // Color, 41-43
  EXPECT_EQ(values.substr(53, 3), "ON ");   // Inverse, 54-56
  EXPECT_EQ(values.substr(67, 3), "XPV");   // PicMode, 68-70
}

}  // namespace
