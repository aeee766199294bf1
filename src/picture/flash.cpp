// FLASH cells blink through the palette alone: every 11th tick with Flash at 1
// the ink and paper colours of every flash-code pair change places.
#include "picture/flash.h"

#include <atomic>

#include "picture/engine.h"
#include "picture/options.h"
#include "platform/palette.h"
#include "platform/timer.h"

namespace {

constexpr uint8_t kTicksPerPhase = 10;  // a swap on the tick that makes the count 11

std::atomic<uint8_t> flashTickCount{0};
TickHandler previousHandler = nullptr;
PaletteBytes swapImage;  // the tick's own copy, never the builder's

void SwapEntries(PaletteBytes& p, int a, int b) {
  for (int k = 0; k < 3; ++k) std::swap(p[3 * a + k], p[3 * b + k]);
}

}  // namespace

void FlashSwap() {
  PaletteGuard guard;
  ReadPalette(swapImage);
  for (int r = 0; r < 8; ++r)
    for (int c = r; c < 8; ++c) {
      SwapEntries(swapImage, kFlashCode + 16 * r + c, kFlashCode + 16 * c + r);
      SwapEntries(swapImage, kFlashCode + 8 + 16 * r + c, kFlashCode + 8 + 16 * c + r);
    }
  WritePalette(swapImage);
}

void FlashTick() {
  if (Options().flash.load() == 1) {
    uint8_t count = flashTickCount.load() + 1;
    if (count > kTicksPerPhase) {
      // Check again under the palette lock: the main flow may have set Flash
      // to 0 for its own transfer since the test above.
      // Only flash codes blink: a ULA+ table or blended colours in entries
      // 0x80-0xFF stay as they are.
      PaletteGuard guard;
      if (Options().flash.load() == 1 &&
          Engine().colours.load() == static_cast<uint8_t>(PictureColours::Spectrum))
        FlashSwap();
      count = 0;
    }
    flashTickCount = count;
  }
  if (previousHandler) previousHandler();
}

void InstallFlashTick() {
  previousHandler = GetTickHandler();
  SetTickHandler(&FlashTick);
}

void RemoveFlashTick() {
  SetTickHandler(previousHandler);
  previousHandler = nullptr;
}

uint8_t FlashTickCount() { return flashTickCount.load(); }
void ResetFlashTickCount() { flashTickCount = 0; }
