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

bool PlacementFits(int screenWidth, int screenHeight, const ScreenRect& place,
                   const ScaledTarget& target) {
  return target.pixels && screenWidth > 0 && screenHeight > 0 && place.width > 0 &&
         place.height > 0 && place.x >= 0 && place.y >= 0 &&
         place.x + place.width <= target.width && place.y + place.height <= target.height;
}

// The first output index at or after which source cells from `first` on show,
// along one axis of `screen` cells drawn into `placed` output pixels.
int OutputIndex(long long first, int screen, int placed) {
  return static_cast<int>((first * placed + screen - 1) / screen);
}

// Source cells [first, first + count) along one axis: the output range
// [begin, end) that shows them, clipped to the placement.
void OutputRange(int first, int count, int screen, int placed, int& begin, int& end) {
  begin = std::clamp(OutputIndex(first, screen, placed), 0, placed);
  end = std::clamp(OutputIndex(static_cast<long long>(first) + count, screen, placed), 0, placed);
}

// `count` source pixels, each repeated `Factor` times; a factor known to the
// compiler lets it write whole blocks at once.
template <int Factor>
void RepeatColours(const uint8_t* from, int count, const std::array<uint32_t, 256>& colours,
                   uint32_t* to) {
  for (int i = 0; i < count; ++i, to += Factor) {
    const uint32_t colour = colours[from[i]];
    for (int k = 0; k < Factor; ++k) to[k] = colour;
  }
}

void RepeatColours(const uint8_t* from, int count, int factor,
                   const std::array<uint32_t, 256>& colours, uint32_t* to) {
  // clang-format off
  switch (factor) {
    case 1: RepeatColours<1>(from, count, colours, to); return;
    case 2: RepeatColours<2>(from, count, colours, to); return;
    case 3: RepeatColours<3>(from, count, colours, to); return;
    case 4: RepeatColours<4>(from, count, colours, to); return;
    default: break;
  }
  // clang-format on
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < factor; ++k) *to++ = colours[from[i]];
}

}  // namespace

ScreenRect ScaledArea(int screenWidth, int screenHeight, const ScreenRect& place,
                      const ScreenRect& area) {
  if (screenWidth <= 0 || screenHeight <= 0 || place.width <= 0 || place.height <= 0) return {};
  const int left = std::max(area.x, 0), top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, screenWidth);
  const int bottom = std::min(area.y + area.height, screenHeight);
  if (left >= right || top >= bottom) return {};
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  OutputRange(left, right - left, screenWidth, place.width, x0, x1);
  OutputRange(top, bottom - top, screenHeight, place.height, y0, y1);
  if (x0 >= x1 || y0 >= y1) return {};
  return ScreenRect{place.x + x0, place.y + y0, x1 - x0, y1 - y0};
}

void DrawScaledArea(const uint8_t* screen, int screenWidth, int screenHeight,
                    const std::array<uint32_t, 256>& colours, const ScreenRect& place,
                    const ScreenRect& area, const ScaledTarget& target, ScaleScratch& scratch) {
  if (!screen || !PlacementFits(screenWidth, screenHeight, place, target)) return;
  const ScreenRect out = ScaledArea(screenWidth, screenHeight, place, area);
  if (out.width <= 0 || out.height <= 0) return;
  const int factor = place.width / screenWidth;
  const bool wholeFactor = factor >= 1 && factor * screenWidth == place.width;
  if (!wholeFactor && (scratch.sourceColumn.size() != static_cast<size_t>(place.width) ||
                       scratch.columnsScreenWidth != screenWidth)) {
    scratch.sourceColumn.resize(static_cast<size_t>(place.width));
    for (int x = 0; x < place.width; ++x)
      scratch.sourceColumn[x] =
          static_cast<int>(static_cast<long long>(x) * screenWidth / place.width);
    scratch.columnsScreenWidth = screenWidth;
  }
  const int firstColumn = out.x - place.x;  // in the placement
  int lastSource = -1;
  const uint32_t* lastRow = nullptr;
  for (int y = out.y; y < out.y + out.height; ++y) {
    uint32_t* to = target.pixels + static_cast<size_t>(y) * target.pitchPixels + out.x;
    const int source =
        static_cast<int>(static_cast<long long>(y - place.y) * screenHeight / place.height);
    if (source == lastSource) {
      std::memcpy(to, lastRow, static_cast<size_t>(out.width) * sizeof(uint32_t));
      continue;
    }
    const uint8_t* from = screen + static_cast<size_t>(source) * screenWidth;
    if (wholeFactor) {
      // The area's columns start and end on a block's edge.
      RepeatColours(from + firstColumn / factor, out.width / factor, factor, colours, to);
    } else {
      for (int x = 0; x < out.width; ++x)
        to[x] = colours[from[scratch.sourceColumn[firstColumn + x]]];
    }
    lastSource = source;
    lastRow = to;
  }
}

void DrawScaledScreen(const uint8_t* screen, int screenWidth, int screenHeight,
                      const std::array<uint32_t, 256>& colours, uint32_t black,
                      const ScreenRect& placeIn, const ScaledTarget& target,
                      ScaleScratch& scratch) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  // The placement is clipped to the target, so a bad rectangle cannot write
  // outside it.
  ScreenRect place = placeIn;
  if (!screen || !PlacementFits(screenWidth, screenHeight, place, target)) place = ScreenRect{};
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = target.pixels + static_cast<size_t>(y) * target.pitchPixels;
    if (y < place.y || y >= place.y + place.height) {
      FillRow(row, target.width, black);
      continue;
    }
    FillRow(row, place.x, black);
    FillRow(row + place.x + place.width, target.width - place.x - place.width, black);
  }
  DrawScaledArea(screen, screenWidth, screenHeight, colours, place,
                 ScreenRect{0, 0, screenWidth, screenHeight}, target, scratch);
}
