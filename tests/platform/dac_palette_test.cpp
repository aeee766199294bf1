// The palette: the default VGA palette a mode loads, entry transfers, the lock
// shared with the timer tick, and presentation of palette changes.
#include "platform/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "platform/keyboard.h"
#include "platform/timer.h"
#include "screen_fixture.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

Rgb EntryOf(const PaletteBytes& p, int index) {
  return {p[3 * index], p[3 * index + 1], p[3 * index + 2]};
}

PaletteBytes CurrentPalette() {
  PaletteBytes p;
  DacReadAll(p);
  return p;
}

using Palette = ScreenTest;

TEST_F(Palette, ModeStartsWithTheStandardVgaPalette) {
  struct Case {
    int index;
    Rgb rgb;
  };
  // clang-format off
  const Case cases[] = {
      {  0, { 0,  0,  0}}, {  1, { 0,  0, 42}}, {  6, {42, 21,  0}}, {  7, {42, 42, 42}},
      {  8, {21, 21, 21}}, { 12, {63, 21, 21}}, { 15, {63, 63, 63}},
      // The grey ramp.
      { 16, { 0,  0,  0}}, { 20, {14, 14, 14}}, { 25, {32, 32, 32}}, { 27, {40, 40, 40}},
      { 30, {56, 56, 56}}, { 31, {63, 63, 63}},
      // Hue blocks: full saturation, then lighter, at high value; then lower values.
      { 32, { 0,  0, 63}}, { 33, {16,  0, 63}}, { 36, {63,  0, 63}}, { 40, {63,  0,  0}},
      { 44, {63, 63,  0}}, { 48, { 0, 63,  0}}, { 52, { 0, 63, 63}}, { 55, { 0, 16, 63}},
      { 56, {31, 31, 63}}, { 64, {63, 31, 31}}, { 80, {45, 45, 63}}, {104, { 0,  0, 28}},
      {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, { 0,  0, 16}}, {200, { 8,  8, 16}},
      {224, {11, 11, 16}}, {247, {11, 12, 16}},
      // Black to the end.
      {248, { 0,  0,  0}}, {255, { 0,  0,  0}},
  };
  // clang-format on
  const PaletteBytes palette = CurrentPalette();
  for (const Case& c : cases) EXPECT_EQ(EntryOf(palette, c.index), c.rgb) << "entry " << c.index;
  EXPECT_EQ(palette, DefaultVgaPalette());
}

TEST_F(Palette, TransfersMaskToSixBitsAndStayInsideThePalette) {
  DacSetEntry(9, 64 + 5, 255, 0x80 | 33);
  EXPECT_EQ(EntryOf(CurrentPalette(), 9), (Rgb{5, 63, 33}));

  const PaletteBytes before = CurrentPalette();
  const uint8_t six[6] = {1, 2, 3, 4, 5, 6};
  DacWrite(255, six);  // only entry 255 exists
  DacWrite(-1, six);
  DacWrite(256, six);
  PaletteBytes expected = before;
  expected[765] = 1;
  expected[766] = 2;
  expected[767] = 3;
  EXPECT_EQ(CurrentPalette(), expected);
}

// Two blocks of the palette that the tick swaps: entries 128..191 all hold one
// value v and 192..255 all hold 63 - v. A transfer seen half done breaks this.
constexpr int kBlockA = 128, kBlockB = 192, kBlockSize = 64;

bool Consistent(const PaletteBytes& p) {
  const uint8_t a = p[3 * kBlockA], b = p[3 * kBlockB];
  if (a + b != 63) return false;
  for (int i = 0; i < kBlockSize; ++i)
    for (int c = 0; c < 3; ++c)
      if (p[3 * (kBlockA + i) + c] != a || p[3 * (kBlockB + i) + c] != b) return false;
  return true;
}

std::atomic<int> tornSeenByTick{0};
std::atomic<int> swaps{0};

// Like a flash swap: reads the whole palette and rewrites it entry by entry.
void SwapBlocks() {
  PaletteGuard guard;
  PaletteBytes p;
  DacReadAll(p);
  if (!Consistent(p)) ++tornSeenByTick;
  const uint8_t a = p[3 * kBlockA], b = p[3 * kBlockB];
  for (int i = 0; i < kBlockSize; ++i) {
    DacSetEntry(kBlockA + i, b, b, b);
    DacSetEntry(kBlockB + i, a, a, a);
  }
  ++swaps;
}

TEST_F(Palette, TickSwapsAndMainTransfersNeverInterleave) {
  {
    PaletteGuard guard;
    for (int i = 0; i < kBlockSize; ++i) {
      DacSetEntry(kBlockA + i, 0, 0, 0);
      DacSetEntry(kBlockB + i, 63, 63, 63);
    }
  }
  tornSeenByTick = 0;
  swaps = 0;
  const TickHandler previous = GetTickHandler();
  SetTickHandler(&SwapBlocks);

  constexpr int kTicks = 3000;
  std::atomic<bool> ticking{true};
  std::thread tickThread([&] {
    for (int i = 0; i < kTicks; ++i) FireTick();
    ticking = false;
  });

  int tornSeenByMain = 0, transfers = 0;
  for (uint8_t v = 0; ticking || transfers < 1000; v = (v + 1) % 64, ++transfers) {
    if (transfers % 2 == 0) {
      // A read-modify-write of the whole palette, as the palette builder does.
      PaletteGuard guard;
      PaletteBytes p;
      DacReadAll(p);
      for (int i = 0; i < kBlockSize; ++i)
        for (int c = 0; c < 3; ++c) {
          p[3 * (kBlockA + i) + c] = v;
          p[3 * (kBlockB + i) + c] = 63 - v;
        }
      DacWrite(0, p);
    } else {
      // Entry by entry under one guard.
      PaletteGuard guard;
      for (int i = 0; i < kBlockSize; ++i) {
        DacSetEntry(kBlockA + i, v, v, v);
        DacSetEntry(kBlockB + i, 63 - v, 63 - v, 63 - v);
      }
    }
    if (!Consistent(CurrentPalette())) ++tornSeenByMain;
  }
  tickThread.join();
  SetTickHandler(previous);

  EXPECT_EQ(swaps, kTicks);
  EXPECT_EQ(tornSeenByTick, 0);
  EXPECT_EQ(tornSeenByMain, 0);
  EXPECT_TRUE(Consistent(CurrentPalette()));
}

TEST_F(Palette, AChangeFromAnotherThreadIsPresentedAtTheNextPoll) {
  PutPixel(0, 0, 7);
  KeyPressed();  // presents the first frame
  const int start = HeadlessPresentCount();
  KeyPressed();
  EXPECT_EQ(HeadlessPresentCount(), start) << "nothing changed, nothing to present";

  std::thread tick([] { DacSetEntry(7, 1, 2, 3); });
  tick.join();
  KeyPressed();
  EXPECT_EQ(HeadlessPresentCount(), start + 1);

  // An entry no pixel shows changes nothing that is seen.
  std::thread unseen([] { DacSetEntry(100, 1, 2, 3); });
  unseen.join();
  KeyPressed();
  EXPECT_EQ(HeadlessPresentCount(), start + 1);
}

TEST_F(Palette, AChangeOnAnotherThreadWakesTheMainThreadOncePerTransfer) {
  const int start = HeadlessWakeCount();
  DacSetEntry(100, 1, 2, 3);
  EXPECT_EQ(HeadlessWakeCount(), start) << "the main thread's own change wakes nobody";

  std::thread tick([] {
    DacSetEntry(100, 4, 5, 6);
    PaletteGuard guard;
    for (int i = 128; i < 256; ++i) DacSetEntry(i, 7, 8, 9);
  });
  tick.join();
  EXPECT_EQ(HeadlessWakeCount(), start + 2);
}

TEST_F(Palette, WaitForRetraceIsAPresentationPointOutsideATransfer) {
  PutPixel(0, 0, 7);
  KeyPressed();
  const int start = HeadlessPresentCount();
  {
    PaletteGuard guard;
    DacSetEntry(7, 1, 2, 3);
    WaitForRetrace();  // a half-written palette is not shown
    EXPECT_EQ(HeadlessPresentCount(), start);
  }
  WaitForRetrace();
  EXPECT_EQ(HeadlessPresentCount(), start + 1);
  WaitForRetrace();
  EXPECT_EQ(HeadlessPresentCount(), start + 1);
}

}  // namespace
