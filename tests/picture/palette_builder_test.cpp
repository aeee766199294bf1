// The palette built from the display options: base colours, greys, flash rows
// in both modes, which option changes rebuild it, and the option labels.
#include "picture/options.h"

#include <gtest/gtest.h>

#include "formats/scr_fixture.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

// Base colours 0x70 + n, n = bright | red | green | blue, with Color and Bright on.
// clang-format off
const Rgb kColourBase[16] = {
    { 0,  0,  0}, { 0,  0, 49}, { 0, 49,  0}, { 0, 49, 49},
    {49,  0,  0}, {49,  0, 49}, {49, 49,  0}, {49, 49, 49},
    { 0,  0,  0}, { 0,  0, 63}, { 0, 63,  0}, { 0, 63, 63},
    {63,  0,  0}, {63,  0, 63}, {63, 63,  0}, {63, 63, 63},
};
// Greys of base entries 0x70 + n with Color off: Bright on, Bright off.
const uint8_t kGreyBright[16] = {0, 7, 28, 35, 14, 21, 42, 49, 0, 9, 36, 45, 18, 27, 54, 63};
const uint8_t kGreyNormal[16] = {0, 7, 28, 35, 14, 21, 42, 49, 0, 7, 28, 35, 14, 21, 42, 49};
// clang-format on

Rgb Grey(uint8_t g) {
  return {g, g, g};
}

class PaletteBuilder : public ReaderTest {};

TEST_F(PaletteBuilder, StartValuesAreTheColourPaletteWithUnswappedFlashRows) {
  const DisplayOptions& o = Options();
  EXPECT_EQ(o.attr, 1);
  EXPECT_EQ(o.bright, 1);
  EXPECT_EQ(o.color, 1);
  EXPECT_EQ(o.inverse, 0);
  EXPECT_EQ(o.picMode, 1);
  EXPECT_EQ(o.flash.load(), 1);
  const PaletteBytes p = CurrentPalette();
  for (int n = 0; n < 16; ++n) EXPECT_EQ(Entry(p, 0x70 + n), kColourBase[n]) << n;
  // Flash code 0x80 + 16r + c shows Spectrum colour c (column), whatever r.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 16; ++c)
      EXPECT_EQ(Entry(p, 0x80 + 16 * r + c), kColourBase[kBase[c] - 0x70]) << r << "," << c;
  // The user interface's entries and the BMP entries keep the mode's palette.
  const PaletteBytes& vga = DefaultVgaPalette();
  for (int e = 0; e < 0x70; ++e) EXPECT_EQ(Entry(p, e), Entry(vga, e)) << e;
}

TEST_F(PaletteBuilder, BrightOffMakesBrightColoursEqualNormalOnes) {
  ToggleBright();
  const PaletteBytes p = CurrentPalette();
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(Entry(p, 0x70 + n), kColourBase[n]) << n;
    EXPECT_EQ(Entry(p, 0x78 + n), kColourBase[n]) << n;
  }
}

TEST_F(PaletteBuilder, ColorOffGivesGreysByTheSpectrumColourNumber) {
  ToggleColor();
  PaletteBytes p = CurrentPalette();
  for (int n = 0; n < 16; ++n) EXPECT_EQ(Entry(p, 0x70 + n), Grey(kGreyBright[n])) << n;
  EXPECT_EQ(Entry(p, 0x7F), Grey(63));
  EXPECT_EQ(Entry(p, 0x77), Grey(49));
  EXPECT_EQ(Entry(p, 0x79), Grey(9));
  // Flash rows follow the greys.
  EXPECT_EQ(Entry(p, 0x80 + 16 * 3 + 10), Grey(18));
  ToggleBright();
  p = CurrentPalette();
  for (int n = 0; n < 16; ++n) EXPECT_EQ(Entry(p, 0x70 + n), Grey(kGreyNormal[n])) << n;
}

TEST_F(PaletteBuilder, HundredAndTwentyEightColoursTintGreysByTheRow) {
  CycleFlash();  // to 2
  ASSERT_EQ(Options().flash.load(), 2);
  PaletteBytes p = CurrentPalette();
  // Row 2 (red), Color and Bright on.
  // clang-format off
  const Rgb kRedRow[16] = {
      { 8,  0,  0}, {15,  7,  7}, {22, 14, 14}, {29, 21, 21},
      {36, 28, 28}, {43, 35, 35}, {50, 42, 42}, {57, 49, 49},
      {14,  6,  6}, {21, 13, 13}, {28, 20, 20}, {35, 27, 27},
      {42, 34, 34}, {49, 41, 41}, {56, 48, 48}, {63, 55, 55},
  };
  // clang-format on
  for (int c = 0; c < 16; ++c) EXPECT_EQ(Entry(p, 0x80 + 32 + c), kRedRow[c]) << c;
  // Row 4 (green) and row 1 (blue) tint their own component.
  EXPECT_EQ(Entry(p, 0x80 + 64 + 1), (Rgb{7, 15, 7}));
  EXPECT_EQ(Entry(p, 0x80 + 16 + 1), (Rgb{7, 7, 15}));
  EXPECT_EQ(Entry(p, 0xFF), (Rgb{63, 63, 63}));
  // Base colours are not affected.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(Entry(p, 0x70 + n), kColourBase[n]) << n;

  ToggleColor();  // Color off, Bright on: the upper half is 7c + 14 on every row
  p = CurrentPalette();
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(Entry(p, 0x80 + 16 * r + c), Grey(7 * c)) << r << "," << c;
      EXPECT_EQ(Entry(p, 0x88 + 16 * r + c), Grey(7 * c + 14)) << r << "," << c;
    }
  EXPECT_EQ(Entry(p, 0xFF), Grey(63));

  ToggleColor();
  ToggleBright();  // Color on, Bright off: both halves alike
  p = CurrentPalette();
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(Entry(p, 0x88 + 16 * r + c), Entry(p, 0x80 + 16 * r + c)) << r << "," << c;
  EXPECT_EQ(Entry(p, 0x80 + 32 + 7), (Rgb{57, 49, 49}));
}

// Whether an option change rebuilt the palette: a spoiled entry comes back.
bool Rebuilds(void (*change)()) {
  SetPaletteEntry(0x70, 1, 2, 3);
  SetPaletteEntry(0xC5, 4, 5, 6);
  const PaletteBytes before = CurrentPalette();
  change();
  const PaletteBytes after = CurrentPalette();
  if (after == before) return false;
  EXPECT_EQ(Entry(after, 0x70), kColourBase[0]);
  return true;
}

TEST_F(PaletteBuilder, OnlyBrightColorAndSomeFlashStepsRebuild) {
  // clang-format off
  const struct { const char* what; void (*change)(); uint8_t flashAfter; bool rebuilds; } cases[] = {
      {"Attr",           ToggleAttr,     1, false},
      {"Inverse",        ToggleInverse,  1, false},
      {"PicMode",        TogglePicMode,  1, false},
      {"Flash 1 to 2",   CycleFlash,     2, true},
      {"Flash 2 to 0",   CycleFlash,     0, true},
      {"Flash 0 to 1",   CycleFlash,     1, false},
      {"Bright",         ToggleBright,   1, true},
      {"Bright back",    ToggleBright,   1, true},
      {"Color",          ToggleColor,    1, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(Rebuilds(c.change), c.rebuilds) << c.what;
    EXPECT_EQ(Options().flash.load(), c.flashAfter) << c.what;
  }
  EXPECT_EQ(Options().attr, 0);
  EXPECT_EQ(Options().inverse, 1);
  EXPECT_EQ(Options().picMode, 0);
}

TEST(DisplayOptionLabels, FixedWidthTexts) {
  EXPECT_STREQ(OnOffLabel(0), "OFF");
  EXPECT_STREQ(OnOffLabel(1), "ON ");
  EXPECT_STREQ(PicModeLabel(0), "XPV");
  EXPECT_STREQ(PicModeLabel(1), "XPC");
  EXPECT_STREQ(FlashLabel(0), "OFF ");
  EXPECT_STREQ(FlashLabel(1), "STD ");
  EXPECT_STREQ(FlashLabel(2), "128c");
}

}  // namespace
