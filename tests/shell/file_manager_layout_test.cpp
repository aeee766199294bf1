// The file manager's layout across keys and modes: the format tag above the
// inactive panel, the cursor kept visible when a mode change shortens the
// panels, the x2 preview between the panels in the wider modes, and the
// cursor keys of the dispatcher's table.
#include <gtest/gtest.h>

#include "panels/panel.h"
#include "panels/screen_checks.h"
#include "panels/view_state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "sample_pictures.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

const std::string kEsc(kPressEsc);
const std::string kDown(kPressDown);
const std::string kTab(kPressTab);

const Panel& Left() {
  return Panels()[0];
}

// Every pixel of the rectangle is black.
bool Black(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (GetPixel(x, y) != 0) return false;
  return true;
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  TempDrive drive;
};

TEST_F(Layout, FormatTagStandsAboveTheInactivePanelAndTabErasesIt) {
  std::filesystem::create_directories(drive.root / "DIR");
  drive.Write("A.BMP", SampleBmp16());
  drive.Write("B.SCR", SolidScr(2));
  std::vector<ScriptStep> steps = {
      {nullptr, kTab},  // the right panel on DIR: the tag erased, blanks shown
      {[] { EXPECT_TRUE(Black(0, 0, 639, 8)); }, kDown},
      {[] {  // A.BMP: the tag at the top-left corner, above the left panel
         ExpectGlyphs(0, 0, "bmp16c", 27);
         EXPECT_TRUE(Black(48, 0, 639, 8));
       },
       kDown},
      {[] {  // B.SCR: the six blocks erased all of "bmp16c"
         ExpectGlyphs(0, 0, "scr", 27);
         EXPECT_TRUE(Black(24, 0, 639, 8));
       },
       kTab},
      {[] { EXPECT_TRUE(Black(0, 0, 639, 8)); }, kDown},
      {[] {  // right-justified at the right edge, above the right panel
         ExpectGlyphs(639 - 48, 0, "bmp16c", 27);
         EXPECT_TRUE(Black(0, 0, 639 - 49, 8));
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(Layout, ShorterPanelsAfterAModeChangeKeepTheCursorInView) {
  for (int i = 0; i < 60; ++i) drive.Write("F" + std::to_string(10 + i) + ".TXT", {1});
  std::vector<ScriptStep> steps = {{nullptr, "+"}};  // 800x600: 42 rows
  for (int i = 0; i < 39; ++i) steps.push_back({nullptr, kDown});
  steps.push_back({[] {
                     EXPECT_EQ(Left().cursor, 40);
                     EXPECT_EQ(Left().topIndex, 1);
                   },
                   "-"});
  steps.push_back({[] {
                     EXPECT_EQ(GetMaxX(), 639);
                     EXPECT_EQ(Left().topIndex, 40 - 16);  // the cursor in the middle row
                     EXPECT_EQ(GetPixel(5, 49 + 16 * 12 + 1), 3);
                     ExpectGlyphs(7, 52, "F33      TXT", 0);
                   },
                   kEsc});
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(Layout, WiderModesShowBothPanelsBesideTheLargePreview) {
  drive.Write("A.SCR", SolidScr(2));
  struct ModeCase {
    const char* option;
    int maxX, maxY, previewX, rightX;
  };
  for (const ModeCase& c :
       {ModeCase{"/v2", 799, 599, 143, 689}, ModeCase{"/v3", 1023, 767, 255, 913}}) {
    SCOPED_TRACE(c.option);
    HeadlessReset();
    ASSERT_EQ(DosChDir("C:\\"), kDosOk);
    std::vector<ScriptStep> steps = {
        {nullptr, kDown},  // x2 from the start (/s2 is the default)
        {[&] {
           EXPECT_EQ(GetMaxX(), c.maxX);
           EXPECT_EQ(View().previewX, c.previewX);
           EXPECT_TRUE(AreaHolds(c.previewX, (c.maxY - 384) / 2, 2, kBaseCodeOf[2]));
           ExpectGlyphs(c.rightX + 5, 39, "Files", 15);
           ExpectGlyphs(c.rightX + 7, 52, "A        SCR", 29);
         },
         kTab},
        {[&] {
           EXPECT_EQ(View().previewX, c.previewX);  // the same place for either panel
           EXPECT_EQ(GetPixel(50, 300), 25);        // the left panel still shown
           EXPECT_EQ(GetPixel(c.rightX + 5, 50), 3);
         },
         kEsc},
    };
    EXPECT_EQ(RunScript({c.option}, steps), steps.size());
  }
}

TEST_F(Layout, CursorKeysMoveAsTheirTableRowsSay) {
  for (int i = 0; i < 99; ++i) drive.Write("F" + std::to_string(10 + i) + ".TXT", {1});
  struct KeyCase {
    std::string keys;
    uint16_t cursor, topIndex, selected;
  };
  // 99 files at the root, 32 rows; each case starts where the one before ended.
  // clang-format off
  const std::vector<KeyCase> cases = {
      {std::string(kPressDown),  2,  1,  0},
      {std::string(kPressRight), 34, 34, 0},
      {std::string(kPressPgDn),  66, 66, 0},
      {std::string(kPressLeft),  34, 34, 0},
      {std::string(kPressPgUp),  2,  2,  0},
      {std::string(kPressUp),    1,  1,  0},
      {std::string(kPressIns),   2,  1,  1},
      {" ",                      3,  1,  2},
      {"*",                      3,  1,  97},
      {std::string(kPressF3),    3,  1,  97},  // nothing
      {std::string(kPressHome),  3,  1,  97},  // nothing
  };
  // clang-format on
  std::vector<ScriptStep> steps;
  for (size_t i = 0; i <= cases.size(); ++i)
    steps.push_back({[&, i] {
                       if (i == 0) return;
                       const KeyCase& c = cases[i - 1];
                       SCOPED_TRACE(::testing::PrintToString(c.keys));
                       EXPECT_EQ(Left().cursor, c.cursor);
                       EXPECT_EQ(Left().topIndex, c.topIndex);
                       EXPECT_EQ(Left().selectedCount, c.selected);
                     },
                     i < cases.size() ? cases[i].keys : kEsc});
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

}  // namespace
