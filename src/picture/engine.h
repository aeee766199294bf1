// The picture engine: the one picture currently shown (PictureBuffer), the raw
// planes of the last SCR/XPC/XPV file read (WorkPlanes), the writers' output
// buffer (OutPlanes), the colour coding and the placement and drawing rules
// shared by every reader.
#pragma once

#include <array>
#include <atomic>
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

// What palette entries 0x80-0xFF show for the picture on screen: the flash
// codes of the Spectrum colours (blinking with FLASH), the 64 colours of a
// ULA+ picture's own table (entry 0x80 + i), or the averages of two Spectrum
// colours for a picture blended from two frames (entry 0x80 + the pair's
// number, see BlendCode). Only the flash codes blink.
enum class PictureColours : uint8_t { Spectrum, UlaPlus, Blend };
constexpr size_t kUlaPlusEntries = 64;
using UlaPlusTable = std::array<uint8_t, kUlaPlusEntries>;  // GGGRRRBB bytes
// First entry of a picture's own colours (ULA+ and blends).
constexpr uint8_t kOwnColourCode = 0x80;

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
  // What entries 0x80-0xFF hold (a PictureColours); read by the timer tick,
  // which swaps them only while they are flash codes.
  std::atomic<uint8_t> colours{0};
  UlaPlusTable ulaPlus{};  // the table shown while colours is UlaPlus
  // The picture last shown: its size, and whether the picture buffer holds
  // it as base codes 0x70-0x7F alone (every 256x192 picture of the formats
  // the writers were made for; others only when they use nothing else).
  int shownWidth = kPictureWidth;
  int shownHeight = kPictureHeight;
  bool ownFormat = true;  // read by the SCR, XPC/XPV or BMP reader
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
// The same for a row of any width (a picture larger than 256x192).
void DrawCodesRow(int x0, int y0, int scale, int y, std::span<const uint8_t> codes);
// Shows a picture of any size given as screen codes row by row. At 256x192
// it is placed and drawn as every reader draws. A larger one centred on the
// screen (x and y -1, the viewer) is drawn whole at the largest scale up to
// `scale` at which it fits the screen; at a given corner (the preview, the
// slideshow, the conversions) it fills the 256x192 picture area of `scale`:
// cleared, then the picture centred in it at the largest whole scale that
// fits, or shrunk to fit by taking the nearest pixel.
void ShowPictureCodes(int16_t x, int16_t y, uint8_t scale, int width, int height,
                      std::span<const uint8_t> codes);
// The entry a pixel of a blended picture shows: the base code itself when
// both frames show the same code, else 0x80 + the number of the pair of
// colour indices (lower first; 120 pairs, entries 0x80-0xF7).
uint8_t BlendCode(uint8_t baseA, uint8_t baseB);
// Draws the whole of PictureBuffer, rows 0 to 191, each stored code lowered
// by `codeOffset` (0x10 shows a 16-colour BMP through entries 0x60-0x6F).
void DrawPictureBuffer(int x0, int y0, int scale, uint8_t codeOffset = 0);
// Fills the picture's area at the resolved placement with colour 0.
void ClearPictureArea(int16_t x, int16_t y, uint8_t scale);

// Decimal text of n without leading blanks or zeros.
std::string NumberToText(int32_t n);
