// The single-file viewer driven by keys through the headless backend.
#include <gtest/gtest.h>

#include "panels/view_state.h"
#include "picture/options.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "sample_pictures.h"
#include "shell/settings.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

const Bytes kCard = TestCardScr();

// Test card pixels and the screen codes they get with the start options, read
// off the card's design: bars of paper colour p (ink 7 - p) over a diagonal
// hatch, ink where (x + y) % 8 < 2, in rows 0-63 and again BRIGHT in 64-127;
// FLASH cells in 128-159 (checks, ink where (x / 4 + y / 4) is odd; paper p,
// ink p + 2, odd blocks BRIGHT) coded 0x80 + 16 * paper + 8 * bright + ink for
// ink pixels, ink and paper exchanged for paper pixels; lettering rows below
// (bright white on blue, then yellow on black). Base codes are
// 0x70 + bright 8 | red 4 | green 2 | blue 1. The points cover every third,
// rows within a character cell, and the part still on screen at scale 4.
struct CardPixel {
  int x, y;
  uint8_t code;
};
// clang-format off
const CardPixel kCardPixels[] = {
  // x    y    code       what
  {  0,   0, 0x77},    // ink of block 0: white
  {  2,   0, 0x70},    // paper of block 0: black
  {  0,   1, 0x77}, {  1,   1, 0x70}, {  6,   1, 0x70}, {  7,   1, 0x77},  // hatch in row 1
  { 33,   0, 0x76},    // block 1: yellow ink
  { 36,   0, 0x71},    //          blue paper
  { 48,  40, 0x76}, { 50,  40, 0x71},  // block 1, cell row 5
  {100,  60, 0x72},    // block 3: green ink
  {103,  60, 0x75},    //          magenta paper
  {  0,  64, 0x7F},    // second third, BRIGHT: white ink
  {  2,  64, 0x78},    //                        black paper
  {130,  70, 0x7D},    // block 4 BRIGHT: magenta ink
  {133,  70, 0x7A},    //                 green paper
  {200, 127, 0x7E},    // block 6 BRIGHT: yellow paper
  {201, 127, 0x79},    //                 blue ink
  {  0, 128, 0xA0},    // FLASH block 0 (ink 2, paper 0): paper pixel
  {  4, 128, 0x82},    //                                  ink pixel
  { 32, 128, 0xB9},    // FLASH block 1 BRIGHT (ink 3, paper 1): paper pixel
  { 36, 128, 0x9B},    //                                        ink pixel
  { 64, 130, 0xC2}, { 68, 130, 0xA4},  // FLASH block 2 (ink 4, paper 2)
  {100, 140, 0xDB}, {104, 140, 0xBD},  // FLASH block 3 BRIGHT (ink 5, paper 3)
  {200, 150, 0xE0}, {204, 150, 0x86},  // FLASH block 6 (ink 0, paper 6)
  {  0, 160, 0x79}, {255, 175, 0x79},  // lettering rows: bright blue paper
  {  0, 191, 0x70}, {255, 180, 0x70},  //                 black paper
};
// clang-format on

std::array<uint8_t, 3> Entry(int index) {
  PaletteBytes p;
  DacReadAll(p);
  return {p[3 * index], p[3 * index + 1], p[3 * index + 2]};
}

// Every picture pixel is drawn at (x0 + s*x + m, y0 + s*y), m < s.
void ExpectPictureAt(int x0, int y0, int scale) {
  int shown = 0;
  for (const CardPixel& p : kCardPixels) {
    int sx = x0 + scale * p.x, sy = y0 + scale * p.y;
    if (sx < 0 || sy < 0 || sx + scale - 1 > GetMaxX() || sy > GetMaxY()) continue;
    ++shown;
    for (int m = 0; m < scale; ++m)
      ASSERT_EQ(GetPixel(sx + m, sy), p.code) << "picture pixel " << p.x << "," << p.y;
  }
  ASSERT_GE(shown, 8) << "too few of the pixels are on the screen to tell";
}

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    drive.Write("card.scr", kCard);
  }
  TempDrive drive;
};

TEST_F(Viewer, ShowsThePictureCentredAndFollowsScaleAndModeKeys) {
  std::vector<ScriptStep> steps = {
      {[] {
         EXPECT_EQ(GetMaxX(), 639);
         ExpectPictureAt(63, 47, 2);
         EXPECT_EQ(GetPixel(63, 48), 0);  // the row below each picture row stays clear
       },
       "*"},
      {[] { ExpectPictureAt(-64, -48, 3); }, "*"},
      {[] { ExpectPictureAt(-192, -144, 4); }, "*"},  // already the largest: reload only
      {[] { ExpectPictureAt(-192, -144, 4); }, "/"},
      {[] { ExpectPictureAt(-64, -48, 3); }, "/"},
      {[] { ExpectPictureAt(63, 47, 2); }, "/"},
      {[] { ExpectPictureAt(191, 143, 1); }, "/"},
      {[] { ExpectPictureAt(191, 143, 1); }, "+"},
      {[] {
         EXPECT_EQ(GetMaxX(), 799);
         ExpectPictureAt(271, 203, 1);
         // The pictures' palette survived the mode change; the interface's is the default.
         EXPECT_EQ(Entry(0x77), (std::array<uint8_t, 3>{49, 49, 49}));
         EXPECT_EQ(Entry(0x7F), (std::array<uint8_t, 3>{63, 63, 63}));
         EXPECT_EQ(Entry(4), (std::array<uint8_t, 3>{42, 0, 0}));
       },
       "+"},
      {[] { ExpectPictureAt(383, 287, 1); }, "+"},
      {[] { EXPECT_EQ(GetMaxX(), 1023); }, "-"},
      {[] { EXPECT_EQ(GetMaxX(), 799); }, "-"},
      {[] { EXPECT_EQ(GetMaxX(), 639); }, "-"},
      {[] { EXPECT_EQ(GetMaxX(), 639); }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"card.scr"}, steps), steps.size());
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(Viewer, BrightAndColorDoNotRedrawEveryOtherKeyReloads) {
  // (101, 101) lies on a drawn row and column of the picture at scale 2.
  auto scribble = [] { PutPixel(101, 101, 5); };
  std::vector<ScriptStep> steps = {
      {scribble, "b"},
      {[&] {
         EXPECT_EQ(GetPixel(101, 101), 5);  // not redrawn
         EXPECT_EQ(Entry(0x7F), (std::array<uint8_t, 3>{49, 49, 49}));
       },
       "C"},
      {[&] {
         EXPECT_EQ(GetPixel(101, 101), 5);
         EXPECT_EQ(Entry(0x79), (std::array<uint8_t, 3>{7, 7, 7}));  // grey of blue, not bright
         scribble();
       },
       "z"},  // a letter without a meaning still reloads
      {[&] {
         EXPECT_NE(GetPixel(101, 101), 5);
         scribble();
       },
       std::string("\0\x48", 2)},  // a cursor key: two codes, reload only
      {[&] {
         EXPECT_NE(GetPixel(101, 101), 5);
         EXPECT_EQ(Options().bright, 0);
         EXPECT_EQ(Options().color, 0);
       },
       "\r"},
  };
  EXPECT_EQ(RunScript({"card.scr"}, steps), steps.size());
}

TEST_F(Viewer, SeveralCodesInOnePressTakeNoActionAndDoNotEnd) {
  std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressEsc) + std::string(kPressEsc)},
      {nullptr, "ai"},  // neither toggled
      {[] {
         EXPECT_EQ(Options().attr, 1);
         EXPECT_EQ(Options().inverse, 0);
       },
       "a"},
      {[] { EXPECT_EQ(Options().attr, 0); }, std::string(kPressEsc)},
      {[] { ADD_FAILURE() << "Esc did not end the viewer"; }, ""},
  };
  EXPECT_EQ(RunScript({"card.scr"}, steps), 4u);
}

TEST_F(Viewer, FlashCellsBlinkThroughThePaletteAndFCyclesTheMode) {
  // Cell row 16, column 0 flashes with ink 2 (red) on paper 0 (black).
  const int x0 = 63, y0 = 47;
  auto paperPixel = [&] { return GetPixel(x0, y0 + 2 * 128); };
  std::vector<ScriptStep> steps = {
      {[&] {
         ASSERT_EQ(paperPixel(), 0xA0);
         EXPECT_EQ(Entry(0xA0), (std::array<uint8_t, 3>{0, 0, 0}));
         HeadlessAdvanceTicks(11);
         EXPECT_EQ(Entry(0xA0), (std::array<uint8_t, 3>{49, 0, 0}));  // now shows the ink
         EXPECT_EQ(Entry(0x77), (std::array<uint8_t, 3>{49, 49, 49}));
         HeadlessAdvanceTicks(11);
         EXPECT_EQ(Entry(0xA0), (std::array<uint8_t, 3>{0, 0, 0}));
       },
       "f"},
      {[] { EXPECT_EQ(Options().flash, 2); }, "F"},
      {[] { EXPECT_EQ(Options().flash, 0); }, "f"},
      {[] { EXPECT_EQ(Options().flash, 1); }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"card.scr"}, steps), steps.size());
}

TEST_F(Viewer, ANonPictureEndsAtOnceAndAVanishedOrUnreadableFileKeepsTheLoopGoing) {
  drive.Write("notpic.txt", {1, 2, 3});
  EXPECT_EQ(RunScript({"notpic.txt"}, {{[] { ADD_FAILURE() << "viewer ran"; }, ""}}), 0u);
  EXPECT_FALSE(GraphicsActive());

  HeadlessReset();
  std::vector<ScriptStep> steps = {
      {[&] { std::filesystem::remove(drive.root / "card.scr"); }, "*"},
      {[] { EXPECT_EQ(View().screenSize, 2); }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"card.scr"}, steps), steps.size());

  // A reload whose read fails (a damaged disk) leaves the picture shown.
  HeadlessReset();
  drive.Write("card.scr", kCard);
  steps = {
      {[] { DosInjectReadFailure(100); }, "z"},
      {[] {
         DosInjectReadFailure(-1);
         ExpectPictureAt(63, 47, 2);
       },
       std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"card.scr"}, steps), steps.size());
}

}  // namespace
