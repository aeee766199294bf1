// The picture engine: the one picture currently shown (PictureBuffer), the raw
// planes of the last SCR/XPC/XPV file read (WorkPlanes), the writers' output
// buffer (OutPlanes), the colour coding and the placement and drawing rules
// shared by every reader.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

constexpr int kPictureWidth = 256;
constexpr int kPictureHeight = 192;
constexpr size_t kPictureBytes = 49152;  // one colour code per pixel, column by column
constexpr size_t kPlanesBytes = 18432;   // three 6144-byte planes

// Base colour code: 0x70 + n, n = bright(8) | red(4) | green(2) | blue(1).
constexpr uint8_t kBaseCode = 0x70;
// First flash code: entry 0x80 + 16*r + c.
constexpr uint8_t kFlashCode = 0x80;
// First palette entry of a 16-colour BMP's own palette.
constexpr uint8_t kBmpPaletteCode = 0x60;

// Spectrum colour number (bit 0 blue, bit 1 red, bit 2 green, bit 3 bright) to
// base code; exchanging bits 1 and 2 is its own inverse.
extern const std::array<uint8_t, 16> ColourMap;

// Process-wide state of the engine. The buffers exist from StartPictureEngine
// to StopPictureEngine.
struct PictureEngine {
  uint8_t* pictureBuffer = nullptr;  // kPictureBytes, index x*192 + y
  uint8_t* workPlanes = nullptr;     // kPlanesBytes
  uint8_t* outPlanes = nullptr;      // kPlanesBytes
  std::string formatTag;             // "scr", "xpic", "bmp16c", "bmp2c", at most 6 characters
  bool running = false;
};
PictureEngine& Engine();

// Views of the three buffers (valid while the engine runs).
std::span<uint8_t, kPictureBytes> PictureBuffer();
std::span<uint8_t, kPlanesBytes> WorkPlanes();
std::span<uint8_t, kPlanesBytes> OutPlanes();
inline uint8_t& PicturePixel(int x, int y) {
  return Engine().pictureBuffer[x * kPictureHeight + y];
}

// Builds the palette, obtains the three buffers once, hooks the flash tick.
void StartPictureEngine();
// Unhooks the flash tick and releases the buffers.
void StopPictureEngine();

// Placement: x (y) of -1 centres the picture at scale s: (MaxX - 256*s) / 2,
// truncated toward zero. Any other value is kept.
int PlaceX(int x, int scale);
int PlaceY(int y, int scale);
// Draws picture pixel (x, y) with screen code `code` at the resolved corner
// (x0, y0): one horizontal run of `scale` pixels on screen row y0 + scale*y.
void DrawPicturePixel(int x0, int y0, int scale, int x, int y, uint8_t code);
// Draws the whole picture row y, whose 256 screen codes are given, by the same
// rule in one call: the screen row y0 + scale*y from x0 on, clipped to the
// screen. The readers draw a row at a time where a row is complete.
void DrawPictureRow(int x0, int y0, int scale, int y,
                    std::span<const uint8_t, kPictureWidth> codes);
// Draws the whole of PictureBuffer, rows 0 to 191, each stored code lowered
// by `codeOffset` (0x10 shows a 16-colour BMP through entries 0x60-0x6F).
void DrawPictureBuffer(int x0, int y0, int scale, uint8_t codeOffset = 0);
// Fills the picture's area at the resolved placement with colour 0.
void ClearPictureArea(int16_t x, int16_t y, uint8_t scale);

// Decimal text of n without leading blanks or zeros.
std::string NumberToText(int32_t n);
