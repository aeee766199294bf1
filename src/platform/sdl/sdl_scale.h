// The indexed screen drawn into 32-bit pixels through the palette's colours,
// scaled nearest-neighbour into its placement, black around it: what the
// window surface shows. A part of the screen can be drawn alone, into the
// part of the target that shows it, so that a frame converts only what changed.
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
  int columnsScreenWidth = 0;  // the screen width the table was made for
};

// The whole target: the screen in `place`, black around it.
void DrawScaledScreen(const uint8_t* screen, int screenWidth, int screenHeight,
                      const std::array<uint32_t, 256>& colours, uint32_t black,
                      const ScreenRect& place, const ScaledTarget& target, ScaleScratch& scratch);

// The pixels of the target that show the screen rectangle `area` when the
// screen is drawn into `place`: whole blocks at a whole factor, the nearest
// columns and rows otherwise. Empty when nothing of it shows.
ScreenRect ScaledArea(int screenWidth, int screenHeight, const ScreenRect& place,
                      const ScreenRect& area);

// Draws only those pixels; the rest of the target keeps what it shows. Nothing
// is drawn when `place` does not lie inside the target.
void DrawScaledArea(const uint8_t* screen, int screenWidth, int screenHeight,
                    const std::array<uint32_t, 256>& colours, const ScreenRect& place,
                    const ScreenRect& area, const ScaledTarget& target, ScaleScratch& scratch);
