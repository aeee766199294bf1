// The Convert dialog: its box and rows, the highlight keys, and which
// conversion each row starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert.h"
#include "convert/convert_fixture.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "ui/ui_fixture.h"

namespace {

const std::string kUp(kPressUp), kDown(kPressDown), kEnter(kPressEnter), kEsc(kPressEsc);

// At 640x480: a 136 x 67 box at ((639 - 136) / 2, (479 - 67) / 2).
constexpr int kX = 251, kY = 206, kW = 136;
const std::vector<std::string> kLabels = {"to BMP", "to XPV", "to SCR", "XPC<=>XPV"};

int LabelY(int row) { return kY + 17 + 12 * (row - 1); }

// Row `lit` highlighted (black), every other row on the window's colour 34.
void ExpectMenu(int lit) {
  for (int row = 1; row <= 4; ++row) {
    const uint8_t paper = row == lit ? 0 : 34;
    ExpectText(kX + 11, LabelY(row), kLabels[static_cast<size_t>(row - 1)], 15, paper);
    // The bar spans x X+5 .. X+W-6; the window's own colour lies beside it.
    ExpectPixels({{kX + 5, LabelY(row) + 8, paper}, {kX + kW - 6, LabelY(row) + 8, paper},
                  {kX + kW - 5, LabelY(row) + 8, 34}},
                 "row " + std::to_string(row));
  }
}

void Dialog() { ConvertDialog(Panels()[0], &ConvertTest::CountPreview); }

TEST_F(ConvertTest, WithoutASelectionTheDialogDoesNotOpen) {
  MakeFolder({{"GAME.SCR", TestCardScr()}});
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  KeyString() = std::string(kPressF4);
  WaitScript script({{nullptr, kEnter}});
  Dialog();
  EXPECT_EQ(script.Taken(), 0u);
  EXPECT_EQ(ScreenCopy(), before);
  EXPECT_EQ(KeyString(), std::string(kPressF4));
}

TEST_F(ConvertTest, TheMenuMovesWithUpAndDownWithoutWrappingAndEscLeavesIt) {
  MakeFolder({{"GAME.SCR", TestCardScr()}});
  Select({"GAME.SCR"});
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  SetColor(9);  // the file manager keeps its text left/top justified
  WaitScript script({
      {[] {
         ExpectText(kX + 5, kY + 4, "Convert", 15, 0);  // title strip, not widened:
         ExpectPixels({{kX, kY, 30}, {kX + kW, kY + 1, 20}, {kX + kW, kY + 67, 20}});
         ExpectMenu(1);
       },
       kUp},
      {[] { ExpectMenu(1); }, kDown},
      {[] { ExpectMenu(2); }, kDown},
      {[] { ExpectMenu(3); }, "x"},
      {[] { ExpectMenu(3); }, kDown},
      {[] { ExpectMenu(4); }, kDown},
      {[] { ExpectMenu(4); }, kEsc},
  });
  Dialog();
  EXPECT_EQ(script.Taken(), script.Size());
  EXPECT_EQ(ScreenCopy(), before);
  EXPECT_EQ(GetColor(), 9);
  EXPECT_EQ(KeyString(), std::string(1, '\0')) << "the Esc must not end the file manager";
  EXPECT_EQ(Selected(left()), std::vector<std::string>{"GAME.SCR"});
  EXPECT_EQ(previews, 0);
  EXPECT_FALSE(Exists("GAME.BMP"));
}

TEST_F(ConvertTest, EnterStartsTheConversionOfTheHighlightedRow) {
  struct Case {
    int row;
    std::string written;  // empty: the SCR is not a picture this row converts
  };
  for (const Case& c : {Case{1, "GAME.BMP"}, Case{2, "GAME.XPV"}, Case{3, ""}, Case{4, ""}}) {
    SCOPED_TRACE(c.row);
    NewDrive();
    MakeFolder({{"GAME.SCR", TestCardScr()}});
    Select({"GAME.SCR"});
    previews = 0;
    std::vector<WaitStep> steps;
    for (int i = 1; i < c.row; ++i) steps.push_back({nullptr, kDown});
    steps.push_back({nullptr, kEnter});
    WaitScript script(steps);
    HeadlessPushKeys(kDown);  // typed ahead of the menu: dropped, not taken as a move
    Dialog();
    EXPECT_EQ(script.Taken(), steps.size());
    EXPECT_EQ(KeyString(), std::string(1, '\0'));
    EXPECT_TRUE(Selected(left()).empty()) << "converted or passed over";
    EXPECT_EQ(previews, 1);
    for (const char* name : {"GAME.BMP", "GAME.XPV", "GAME.XPC"})
      EXPECT_EQ(Exists(name), c.written == name) << name;
  }
}

}  // namespace
