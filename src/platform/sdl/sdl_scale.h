// The indexed screen drawn into 32-bit pixels through the palette's colours,
// scaled nearest-neighbour into its placement, black around it: what the
// window surface shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_geometry.h"

struct ScaledTarget {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitchPixels = 0;  // distance between rows, in pixels
};

// Column table kept between frames so that a frame allocates nothing.
struct ScaleScratch {
  std::vector<int> sourceColumn;
};

void DrawScaledScreen(const uint8_t* screen, int screenWidth, int screenHeight,
                      const std::array<uint32_t, 256>& colours, uint32_t black,
                      const ScreenRect& place, const ScaledTarget& target, ScaleScratch& scratch);
