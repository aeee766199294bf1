// FLASH by palette exchange on the timer tick: the phase changes every 11
// ticks without any redraw, within the normal or the bright half, the count
// only runs while Flash is 1, and every rebuild returns to the first phase.
#include "picture/flash.h"

#include <vector>

#include "formats/formats.h"
#include "formats/scr_fixture.h"
#include "picture/options.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

constexpr int kLeft = 191, kTop = 143;

// Colour of each Spectrum colour number (bright 8, green 4, red 2, blue 1)
// with the start options: 49 for a normal component, 63 for a bright one.
// clang-format off
constexpr Rgb kSpectrumRgb[16] = {
  { 0,  0,  0}, { 0,  0, 49}, {49,  0,  0}, {49,  0, 49},   // black blue red magenta
  { 0, 49,  0}, { 0, 49, 49}, {49, 49,  0}, {49, 49, 49},   // green cyan yellow white
  { 0,  0,  0}, { 0,  0, 63}, {63,  0,  0}, {63,  0, 63},   // the same, BRIGHT
  { 0, 63,  0}, { 0, 63, 63}, {63, 63,  0}, {63, 63, 63},
};
// clang-format on
Rgb SpectrumRgb(int c) {
  return kSpectrumRgb[c];
}

// Cell 0: ink 2 paper 5 BRIGHT FLASH; cell 1: the same without BRIGHT; cell 2:
// the same without FLASH. Ink in the left half of every cell.
uint8_t FlashAttr(int, int column) {
  static const uint8_t kAttrs[3] = {0xEA, 0xAA, 0x2A};
  return kAttrs[column % 3];
}
bool LeftHalf(int x, int) {
  return x % 8 < 4;
}

Rgb Shown(int screenX, int screenY) {
  return Entry(CurrentPalette(), GetPixel(screenX, screenY));
}

class Flash : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    drive->Write("FLASH.SCR", MakeScr(LeftHalf, FlashAttr));
    ASSERT_TRUE(LoadScr(-1, -1, "FLASH.SCR", 1));
    ResetFlashTickCount();
  }
  // Ink and paper of the bright cell, the normal cell and the steady cell.
  struct Phase {
    Rgb brightInk, brightPaper, normalInk, normalPaper, steadyInk, steadyPaper;
    bool operator==(const Phase&) const = default;
  };
  static Phase Now() {
    return {Shown(kLeft, kTop),      Shown(kLeft + 4, kTop),  Shown(kLeft + 8, kTop),
            Shown(kLeft + 12, kTop), Shown(kLeft + 16, kTop), Shown(kLeft + 20, kTop)};
  }
  const Phase first{SpectrumRgb(10), SpectrumRgb(13), SpectrumRgb(2),
                    SpectrumRgb(5),  SpectrumRgb(2),  SpectrumRgb(5)};
  const Phase second{SpectrumRgb(13), SpectrumRgb(10), SpectrumRgb(5),
                     SpectrumRgb(2),  SpectrumRgb(2),  SpectrumRgb(5)};
};

std::vector<uint8_t> ScreenPixels() {
  const ScreenView s = GetScreenView();
  return std::vector<uint8_t>(s.pixels, s.pixels + s.width * s.height);
}

TEST_F(Flash, PhaseChangesEveryEleventhTickWithoutRedraw) {
  const std::vector<uint8_t> screen = ScreenPixels();
  EXPECT_EQ(Now(), first);
  HeadlessAdvanceTicks(10);
  EXPECT_EQ(Now(), first);
  HeadlessAdvanceTicks(1);
  EXPECT_EQ(Now(), second);
  EXPECT_EQ(FlashTickCount(), 0);
  HeadlessAdvanceTicks(10);
  EXPECT_EQ(Now(), second);
  HeadlessAdvanceTicks(1);
  EXPECT_EQ(Now(), first);
  EXPECT_EQ(ScreenPixels(), screen);
}

TEST_F(Flash, SwapsStayWithinTheNormalAndTheBrightHalf) {
  const PaletteBytes before = CurrentPalette();
  HeadlessAdvanceTicks(11);
  const PaletteBytes p = CurrentPalette();
  // Entry 0x80 + 16r + c now shows colour r, at the brightness of its half.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(Entry(p, 0x80 + 16 * r + c), SpectrumRgb(r)) << r << "," << c;
      EXPECT_EQ(Entry(p, 0x88 + 16 * r + c), SpectrumRgb(r + 8)) << r << "," << c;
    }
  for (int e = 0; e < 0x80; ++e) EXPECT_EQ(Entry(p, e), Entry(before, e)) << e;
}

TEST_F(Flash, CountPausesOutsideStandardModeAndResumes) {
  HeadlessAdvanceTicks(6);
  CycleFlash();  // 128 colours
  const PaletteBytes mode2 = CurrentPalette();
  HeadlessAdvanceTicks(30);
  EXPECT_EQ(CurrentPalette(), mode2);
  CycleFlash();  // off
  const PaletteBytes off = CurrentPalette();
  HeadlessAdvanceTicks(30);
  EXPECT_EQ(CurrentPalette(), off);
  EXPECT_EQ(FlashTickCount(), 6);
  CycleFlash();  // standard again: 5 more ticks make 11
  HeadlessAdvanceTicks(4);
  EXPECT_EQ(Now(), first);
  HeadlessAdvanceTicks(1);
  EXPECT_EQ(Now(), second);
}

TEST_F(Flash, RebuildWhileSwappedReturnsToTheFirstPhase) {
  HeadlessAdvanceTicks(11);
  ASSERT_EQ(Now(), second);
  HeadlessAdvanceTicks(3);
  ToggleBright();
  const PaletteBytes p = CurrentPalette();
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 16; ++c)
      EXPECT_EQ(Entry(p, 0x80 + 16 * r + c), Entry(p, kBase[c])) << r << "," << c;
  ToggleBright();
  EXPECT_EQ(Now(), first);
  // The count is not reset by the rebuild: 8 more ticks make 11.
  HeadlessAdvanceTicks(7);
  EXPECT_EQ(Now(), first);
  HeadlessAdvanceTicks(1);
  EXPECT_EQ(Now(), second);
}

}  // namespace
