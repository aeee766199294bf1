// Scaling and centring of the screen in the window.
#include "platform/sdl/sdl_geometry.h"

#include <algorithm>

// Fits a screen into an area: by the largest whole factor when it fits unscaled, otherwise shrunk
// with its proportions kept. Window sizing reuses the placement and drops its position.
int WholeScaleFitting(int width, int height, int areaWidth, int areaHeight) {
  if (width <= 0 || height <= 0) return 1;
  return std::max(1, std::min(areaWidth / width, areaHeight / height));
}

ScreenRect ScreenPlacement(int width, int height, int outputWidth, int outputHeight) {
  ScreenRect r;
  if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return r;
  if (outputWidth >= width && outputHeight >= height) {
    // 320x200 in 1000x700 gives min(3, 3) = 3, so 960x600 at (20, 50).
    const int factor = WholeScaleFitting(width, height, outputWidth, outputHeight);
    r.width = width * factor;
    r.height = height * factor;
  } else if (static_cast<long long>(outputWidth) * height <=
             static_cast<long long>(outputHeight) * width) {
    // Width is the tighter side.
    r.width = outputWidth;
    // The 64-bit product cannot overflow, and the minimum of 1 keeps a row when the division
    // rounds down to 0.
    r.height = std::max(1, static_cast<int>(static_cast<long long>(height) * outputWidth / width));
  } else {
    r.height = outputHeight;
    r.width = std::max(1, static_cast<int>(static_cast<long long>(width) * outputHeight / height));
  }
  r.x = (outputWidth - r.width) / 2;
  r.y = (outputHeight - r.height) / 2;
  return r;
}

ScreenRect WindowSizeFitting(int width, int height, int areaWidth, int areaHeight) {
  ScreenRect size = ScreenPlacement(width, height, areaWidth, areaHeight);
  size.x = size.y = 0;
  // Without a usable placement the unscaled size stands in, even if it exceeds the area.
  if (size.width <= 0 || size.height <= 0) {
    size.width = width;
    size.height = height;
  }
  return size;
}
