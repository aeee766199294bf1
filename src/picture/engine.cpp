// The engine's buffers, the colour map, and the placement and drawing rules
// every reader shares.
#include "picture/engine.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "picture/flash.h"
#include "picture/options.h"
#include "platform/graphics.h"

// clang-format off
//                                      black blue  red   mag.  green cyan  yell. white
const std::array<uint8_t, 16> ColourMap = {0x70, 0x71, 0x74, 0x75, 0x72, 0x73, 0x76, 0x77,
                                           0x78, 0x79, 0x7C, 0x7D, 0x7A, 0x7B, 0x7E, 0x7F};
// clang-format on

PictureEngine& Engine() {
  static PictureEngine engine;
  return engine;
}

std::span<uint8_t, kPictureBytes> PictureBuffer() {
  return std::span<uint8_t, kPictureBytes>(Engine().pictureBuffer, kPictureBytes);
}
std::span<uint8_t, kPlanesBytes> WorkPlanes() {
  return std::span<uint8_t, kPlanesBytes>(Engine().workPlanes, kPlanesBytes);
}
std::span<uint8_t, kPlanesBytes> OutPlanes() {
  return std::span<uint8_t, kPlanesBytes>(Engine().outPlanes, kPlanesBytes);
}

void StartPictureEngine() {
  PictureEngine& e = Engine();
  if (e.running) return;
  BuildPalette();
  // Obtained once for the whole run; failing to get them is fatal, as there is
  // no way to show a picture without them.
  e.pictureBuffer = new uint8_t[kPictureBytes]();
  e.workPlanes = new uint8_t[kPlanesBytes]();
  e.outPlanes = new uint8_t[kPlanesBytes]();
  e.running = true;
  InstallFlashTick();
}

void StopPictureEngine() {
  PictureEngine& e = Engine();
  if (!e.running) return;
  RemoveFlashTick();
  delete[] e.outPlanes;
  delete[] e.workPlanes;
  delete[] e.pictureBuffer;
  e.outPlanes = e.workPlanes = e.pictureBuffer = nullptr;
  e.running = false;
}

int PlaceX(int x, int scale) {
  return x == -1 ? (GetMaxX() - kPictureWidth * scale) / 2 : x;
}
int PlaceY(int y, int scale) {
  return y == -1 ? (GetMaxY() - kPictureHeight * scale) / 2 : y;
}

void DrawPicturePixel(int x0, int y0, int scale, int x, int y, uint8_t code) {
  // One screen row per picture row: at scales 2-4 the rows below stay as they
  // were, which gives the picture its lined look.
  const int sx = x0 + scale * x, sy = y0 + scale * y;
  for (int m = 0; m < scale; ++m) PutPixel(sx + m, sy, code);
}

void DrawPictureRow(int x0, int y0, int scale, int y,
                    std::span<const uint8_t, kPictureWidth> codes) {
  // Without a screen (the command-line converter) every pixel would be
  // clipped away: the picture is only decoded.
  if (!GraphicsActive()) return;
  constexpr int kLargestScale = 4;
  if (scale < 1 || scale > kLargestScale) {
    for (int x = 0; x < kPictureWidth; ++x) DrawPicturePixel(x0, y0, scale, x, y, codes[x]);
    return;
  }
  // A one-row image in the saved-image format: width - 1, height - 1, pixels.
  std::array<uint8_t, 4 + kPictureWidth * kLargestScale> image;
  const int width = kPictureWidth * scale;
  image[0] = static_cast<uint8_t>(width - 1);
  image[1] = static_cast<uint8_t>((width - 1) >> 8);
  image[2] = image[3] = 0;
  uint8_t* out = image.data() + 4;
  if (scale == 1)
    std::copy(codes.begin(), codes.end(), out);  // the batch conversion's case, kept cheap
  else
    for (uint8_t code : codes) out = std::fill_n(out, scale, code);
  PutImage(x0, y0 + scale * y, std::span<const uint8_t>(image.data(), 4 + width));
}

void DrawPictureBuffer(int x0, int y0, int scale, uint8_t codeOffset) {
  std::array<uint8_t, kPictureWidth> rowCodes;
  for (int row = 0; row < kPictureHeight; ++row) {
    for (int col = 0; col < kPictureWidth; ++col)
      rowCodes[col] = static_cast<uint8_t>(PicturePixel(col, row) - codeOffset);
    DrawPictureRow(x0, y0, scale, row, rowCodes);
  }
}

void ClearPictureArea(int16_t x, int16_t y, uint8_t scale) {
  const int left = PlaceX(x, scale), top = PlaceY(y, scale);
  const FillSettings saved = GetFillSettings();
  SetFillStyle(kSolidFill, 0);
  Bar(left, top, left + kPictureWidth * scale - 1, top + kPictureHeight * scale - 1);
  SetFillStyle(saved.pattern, saved.color);
}

std::string NumberToText(int32_t n) {
  return std::to_string(n);
}
