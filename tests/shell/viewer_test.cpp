// The single-file viewer driven by keys through the headless backend.
#include <gtest/gtest.h>

#include "panels/view_state.h"
#include "picture/options.h"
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

// Screen code of test card pixel (x, y) with the start options, straight from
// the file's bytes: flash cells get 0x80 + 16*paper + 8*bright + ink for ink
// pixels (ink and paper exchanged for paper pixels), others the base code.
uint8_t CardCode(int x, int y) {
  static const uint8_t kColourMap[16] = {0x70, 0x71, 0x74, 0x75, 0x72, 0x73, 0x76, 0x77,
                                         0x78, 0x79, 0x7C, 0x7D, 0x7A, 0x7B, 0x7E, 0x7F};
  int offset = 2048 * (y / 64) + 256 * (y % 8) + 32 * ((y % 64) / 8) + x / 8;
  bool ink = kCard[offset] & (0x80 >> (x % 8));
  uint8_t attr = kCard[6144 + 32 * (y / 8) + x / 8];
  int i = attr & 7, p = (attr >> 3) & 7, b = (attr >> 6) & 1;
  if (attr & 0x80) return ink ? 0x80 + 16 * p + 8 * b + i : 0x80 + 16 * i + 8 * b + p;
  return kColourMap[(ink ? i : p) + 8 * b];
}

std::array<uint8_t, 3> Entry(int index) {
  PaletteBytes p;
  DacReadAll(p);
  return {p[3 * index], p[3 * index + 1], p[3 * index + 2]};
}

// Every picture pixel is drawn at (x0 + s*x + m, y0 + s*y), m < s.
void ExpectPictureAt(int x0, int y0, int scale) {
  for (int y = 0; y < 192; y += 7)
    for (int x = 0; x < 256; x += 5) {
      int sx = x0 + scale * x, sy = y0 + scale * y;
      if (sx < 0 || sy < 0 || sx + scale - 1 > GetMaxX() || sy > GetMaxY()) continue;
      for (int m = 0; m < scale; ++m)
        ASSERT_EQ(GetPixel(sx + m, sy), CardCode(x, y)) << "picture pixel " << x << "," << y;
    }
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

TEST_F(Viewer, ANonPictureEndsAtOnceAndAVanishedFileKeepsTheLoopGoing) {
  drive.Write("notpic.txt", {1, 2, 3});
  EXPECT_EQ(RunScript({"notpic.txt"}, {{[] { ADD_FAILURE() << "viewer ran"; }, ""}}), 0u);
  EXPECT_FALSE(GraphicsActive());

  HeadlessReset();
  std::vector<ScriptStep> steps = {
      {[&] { std::filesystem::remove(drive.root / "card.scr"); }, "*"},
      {[] { EXPECT_EQ(View().screenSize, 2); }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"card.scr"}, steps), steps.size());
}

}  // namespace
