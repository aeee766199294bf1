// Scaling the indexed screen into the window surface. A whole factor repeats
// each colour and copies each finished row; only a window smaller than the
// screen takes the fractional column table.
#include "platform/sdl/sdl_scale.h"

#include <algorithm>
#include <cstring>

namespace {

void FillRow(uint32_t* row, int count, uint32_t colour) {
  std::fill(row, row + count, colour);
}

// One source row into `to`, `place.width` pixels.
void ScaleRow(const uint8_t* from, int screenWidth, const std::array<uint32_t, 256>& colours,
              const ScreenRect& place, const ScaleScratch& scratch, uint32_t* to) {
  const int factor = place.width / screenWidth;
  if (factor * screenWidth == place.width) {
    if (factor == 1) {
      for (int x = 0; x < screenWidth; ++x) to[x] = colours[from[x]];
      return;
    }
    for (int x = 0; x < screenWidth; ++x) {
      const uint32_t colour = colours[from[x]];
      for (int k = 0; k < factor; ++k) *to++ = colour;
    }
    return;
  }
  for (int x = 0; x < place.width; ++x) to[x] = colours[from[scratch.sourceColumn[x]]];
}

}  // namespace

void DrawScaledScreen(const uint8_t* screen, int screenWidth, int screenHeight,
                      const std::array<uint32_t, 256>& colours, uint32_t black,
                      const ScreenRect& placeIn, const ScaledTarget& target,
                      ScaleScratch& scratch) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  // The placement is clipped to the target, so a bad rectangle cannot write
  // outside it.
  ScreenRect place = placeIn;
  if (!screen || screenWidth <= 0 || screenHeight <= 0 || place.width <= 0 || place.height <= 0 ||
      place.x < 0 || place.y < 0 || place.x + place.width > target.width ||
      place.y + place.height > target.height)
    place = ScreenRect{};
  if (place.width % screenWidth != 0 || place.width < screenWidth) {
    scratch.sourceColumn.resize(static_cast<size_t>(place.width));
    for (int x = 0; x < place.width; ++x)
      scratch.sourceColumn[x] =
          static_cast<int>(static_cast<long long>(x) * screenWidth / place.width);
  }
  int lastSource = -1;
  const uint32_t* lastRow = nullptr;
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = target.pixels + static_cast<size_t>(y) * target.pitchPixels;
    if (y < place.y || y >= place.y + place.height) {
      FillRow(row, target.width, black);
      continue;
    }
    FillRow(row, place.x, black);
    FillRow(row + place.x + place.width, target.width - place.x - place.width, black);
    const int source =
        static_cast<int>(static_cast<long long>(y - place.y) * screenHeight / place.height);
    if (source == lastSource) {
      std::memcpy(row + place.x, lastRow, static_cast<size_t>(place.width) * sizeof(uint32_t));
    } else {
      ScaleRow(screen + static_cast<size_t>(source) * screenWidth, screenWidth, colours, place,
               scratch, row + place.x);
      lastSource = source;
      lastRow = row + place.x;
    }
  }
}
