// The six display options and the palette built from them: base colours
// 0x70-0x7F and flash codes 0x80-0xFF, computed from the Spectrum colours.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "platform/palette.h"

struct DisplayOptions {
  uint8_t attr = 1;     // decode SCR attributes
  uint8_t bright = 1;   // bright colours brighter than normal ones
  uint8_t color = 1;    // 0 grey palette, 1 colour palette
  uint8_t inverse = 0;  // readers invert colours
  uint8_t picMode = 1;  // 0 XPV, 1 XPC row order
  // 0 off, 1 standard blinking, 2 128-colour mode. Read by the timer tick, so
  // it is atomic; the main flow holds it at 0 around its palette transfers.
  std::atomic<uint8_t> flash{1};
};
DisplayOptions& Options();

// Labels shown for the options: "OFF"/"ON ", "XPV"/"XPC", "OFF "/"STD "/"128c".
const char* OnOffLabel(uint8_t value);
const char* PicModeLabel(uint8_t value);
const char* FlashLabel(uint8_t value);

// Palette transfers (768-byte images, entry e at 3e..3e+2).
void ReadPalette(std::span<uint8_t, kPaletteBytes> dest);
void WritePalette(std::span<const uint8_t, kPaletteBytes> src);
void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// Computes entries 0x70-0xFF from the options and writes the whole palette.
void BuildPalette();

void ToggleAttr();
void CycleFlash();
void ToggleBright();
void ToggleColor();
void ToggleInverse();
void TogglePicMode();

// Sets every option back to its start value (tests; every run starts so).
void ResetDisplayOptions();
