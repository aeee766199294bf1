// The engine's buffers, the colour map, and the placement and drawing rules
// every reader shares.
#include "picture/engine.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  // Every run starts with the Spectrum colours in entries 0x80-0xFF.
  e.colours = static_cast<uint8_t>(PictureColours::Spectrum);
  e.shownWidth = kPictureWidth;
  e.shownHeight = kPictureHeight;
  e.ownFormat = true;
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
  DrawCodesRow(x0, y0, scale, y, codes);
}

namespace {

// Each code `Scale` times: a count known to the compiler writes each run at once.
template <int Scale>
void RepeatCodes(std::span<const uint8_t> codes, uint8_t* out) {
  for (uint8_t code : codes) {
    for (int k = 0; k < Scale; ++k) out[k] = code;
    out += Scale;
  }
}

#if defined(__SSE2__)
// The file manager's preview: sixteen codes a register, each byte paired
// with itself.
template <>
void RepeatCodes<2>(std::span<const uint8_t> codes, uint8_t* out) {
  size_t i = 0;
  for (; i + 16 <= codes.size(); i += 16, out += 32) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes.data() + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(v, v));
  }
  for (; i < codes.size(); ++i, out += 2) out[0] = out[1] = codes[i];
}
#endif

}  // namespace

void DrawCodesRow(int x0, int y0, int scale, int y, std::span<const uint8_t> codes) {
  // Without a screen (the command-line converter) every pixel would be
  // clipped away: the picture is only decoded.
  if (!GraphicsActive()) return;
  constexpr int kLargestScale = 4;
  constexpr int kWidestRow = 1024;  // the widest screen
  const int pixels = static_cast<int>(codes.size());
  if (scale < 1 || scale > kLargestScale || pixels * scale > kWidestRow) {
    for (int x = 0; x < pixels; ++x) DrawPicturePixel(x0, y0, scale, x, y, codes[x]);
    return;
  }
  // A one-row image in the saved-image format: width - 1, height - 1, pixels.
  std::array<uint8_t, 4 + kWidestRow> image;
  const int width = pixels * scale;
  image[0] = static_cast<uint8_t>(width - 1);
  image[1] = static_cast<uint8_t>((width - 1) >> 8);
  image[2] = image[3] = 0;
  uint8_t* out = image.data() + 4;
  // The batch conversion draws at 1, the file manager's preview at 2.
  // clang-format off
  switch (scale) {
    case 1: std::copy(codes.begin(), codes.end(), out); break;
    case 2: RepeatCodes<2>(codes, out); break;
    case 3: RepeatCodes<3>(codes, out); break;
    default: RepeatCodes<4>(codes, out); break;
  }
  // clang-format on
  PutImage(x0, y0 + scale * y, std::span<const uint8_t>(image.data(), 4 + width));
}

namespace {

// Draws a picture of width x height codes at (x0, y0) by the drawing rule.
void DrawCodes(int x0, int y0, int scale, int width, int height, std::span<const uint8_t> codes) {
  for (int row = 0; row < height; ++row)
    DrawCodesRow(x0, y0, scale, row,
                 codes.subspan(static_cast<size_t>(row) * static_cast<size_t>(width),
                               static_cast<size_t>(width)));
}

// The largest scale from 1 to `scale` at which width x height fits into
// room x roomHeight; 0 when it does not fit even at 1.
int FittingScale(int width, int height, int room, int roomHeight, int scale) {
  for (int k = scale; k >= 1; --k)
    if (width * k <= room && height * k <= roomHeight) return k;
  return 0;
}

}  // namespace

void ShowPictureCodes(int16_t x, int16_t y, uint8_t scale, int width, int height,
                      std::span<const uint8_t> codes) {
  if (width <= 0 || height <= 0 ||
      codes.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return;
  if (width == kPictureWidth && height == kPictureHeight) {
    DrawCodes(PlaceX(x, scale), PlaceY(y, scale), scale, width, height, codes);
    return;
  }
  if (x == -1 && y == -1) {
    // Centred on the screen: whole, at the largest scale that fits.
    const int k = std::max(1, FittingScale(width, height, GetMaxX() + 1, GetMaxY() + 1, scale));
    DrawCodes((GetMaxX() - width * k) / 2, (GetMaxY() - height * k) / 2, k, width, height, codes);
    return;
  }
  // Into the picture area: nothing of the picture before may stay beside it.
  ClearPictureArea(x, y, scale);
  const int left = PlaceX(x, scale), top = PlaceY(y, scale);
  const int room = kPictureWidth * scale, roomHeight = kPictureHeight * scale;
  if (const int k = FittingScale(width, height, room, roomHeight, scale)) {
    DrawCodes(left + (room - width * k) / 2, top + (roomHeight - height * k) / 2, k, width,
              height, codes);
    return;
  }
  // Shrunk to fit, keeping the picture's shape: each shown pixel takes the
  // colour of the picture pixel nearest to it.
  const int shownWidth = std::min(room, width * roomHeight / height);
  const int shownHeight = std::min(roomHeight, height * room / width);
  const int x0 = left + (room - shownWidth) / 2, y0 = top + (roomHeight - shownHeight) / 2;
  std::vector<uint8_t> row(static_cast<size_t>(shownWidth));
  for (int oy = 0; oy < shownHeight; ++oy) {
    const size_t from = static_cast<size_t>(oy * height / shownHeight) * static_cast<size_t>(width);
    for (int ox = 0; ox < shownWidth; ++ox) row[ox] = codes[from + ox * width / shownWidth];
    DrawCodesRow(x0, y0, 1, oy, row);
  }
}

uint8_t BlendCode(uint8_t baseA, uint8_t baseB) {
  if (baseA == baseB) return baseA;
  const int a = std::min(baseA, baseB) & 15, b = std::max(baseA, baseB) & 15;
  // Pairs (a, b) with a < b in order: a(31 - a)/2 of them come before row a.
  return static_cast<uint8_t>(kOwnColourCode + a * (31 - a) / 2 + (b - a - 1));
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
