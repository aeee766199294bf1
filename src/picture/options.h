// The six display options and the palette built from them: base colours
// 0x70-0x7F and flash codes 0x80-0xFF, computed from the Spectrum colours.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "picture/engine.h"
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
// Entries 0x80-0xFF follow what the picture shown needs (Engine().colours):
// flash codes, a ULA+ table, or the blends of the base colours.
void BuildPalette();

// Makes entries 0x80-0xFF show what a picture of these colours needs,
// rebuilding the palette only when that changes (a reader of the formats the
// program began with asks for Spectrum, which changes nothing after another
// such picture).
void UsePictureColours(PictureColours colours, const UlaPlusTable& table = {});

// What the readers of SCR, XPC/XPV and BMP files call before they draw: a
// 256x192 picture of the program's first formats in the Spectrum colours.
void UseSpectrumPicture();

// Pure forms of the rows, for any palette image whose base colours
// (0x70-0x7F) are already in place: entry 0x80 + i the ULA+ colour of table
// byte i (a grey of the same lightness order when `color` is off); entry
// BlendCode(a, b) the average of base colours a and b, channel by channel.
void FillUlaPlusRows(PaletteBytes& p, const UlaPlusTable& table, bool color);
void FillBlendRows(PaletteBytes& p);

void ToggleAttr();
void CycleFlash();
void ToggleBright();
void ToggleColor();
void ToggleInverse();
void TogglePicMode();

// Sets every option back to its start value (tests; every run starts so).
void ResetDisplayOptions();
