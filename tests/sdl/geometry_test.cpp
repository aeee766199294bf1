// Placement of the screen in the window: whole factors, centred, fractional
// only when the window is smaller than the screen.
#include <gtest/gtest.h>

#include <array>

#include "platform/sdl/sdl_geometry.h"

namespace {

TEST(SdlGeometry, WholeScaleFittingTheDesktop) {
  struct Case {
    int width, height, areaWidth, areaHeight, factor;
  };
  // clang-format off
  const Case cases[] = {
    { 640, 480, 1280, 1024, 2},
    { 640, 480, 1280,  959, 1},  // one row short of twice the height
    { 800, 600, 1280, 1024, 1},
    {1024, 768, 3840, 2160, 2},  // height limits
    { 640, 480, 2560, 1440, 3},
    { 640, 480,  600,  400, 1},  // never below 1
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(WholeScaleFitting(c.width, c.height, c.areaWidth, c.areaHeight), c.factor)
        << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight;
}

TEST(SdlGeometry, WindowSizeFittingTheDesktop) {
  struct Case {
    int width, height, areaWidth, areaHeight;
    std::array<int, 2> size;
  };
  // clang-format off
  const Case cases[] = {
    { 640, 480, 1280, 1004, {1280, 960}},  // whole factors while the screen fits
    { 640, 480,  640,  480, { 640, 480}},
    {1024, 768,  798,  580, { 773, 580}},  // too big for the desktop: its shape, smaller
    { 800, 600,  320,  200, { 266, 200}},
    { 640, 480,    0,  400, { 640, 480}},  // no area known: the screen's own size
    { 640, 480,  -20,  -5,  { 640, 480}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ScreenRect r = WindowSizeFitting(c.width, c.height, c.areaWidth, c.areaHeight);
    EXPECT_EQ((std::array{r.width, r.height}), c.size)
        << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight;
  }
}

TEST(SdlGeometry, ScreenPlacementInTheOutput) {
  struct Case {
    int width, height, outputWidth, outputHeight;
    ScreenRect expected;
  };
  // clang-format off
  const Case cases[] = {
    { 640, 480,  640,  480, {  0,   0,  640,  480}},
    { 640, 480, 1280,  960, {  0,   0, 1280,  960}},
    { 640, 480, 1300, 1000, { 10,  20, 1280,  960}},  // black around, whole factor
    { 640, 480, 1919, 1440, {319, 240, 1280,  960}},  // 2.99 wide stays 2
    { 640, 480, 2560, 1920, {  0,   0, 2560, 1920}},  // drawable pixels of a HiDPI window
    {1024, 768, 1920, 1080, {448, 156, 1024,  768}},
    { 640, 480,  320,  480, {  0, 120,  320,  240}},  // smaller: fractional, aspect kept
    { 640, 480,  640,  300, {120,   0,  400,  300}},
    { 640, 480,  639,  479, {  0,   0,  638,  479}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ScreenRect r = ScreenPlacement(c.width, c.height, c.outputWidth, c.outputHeight);
    EXPECT_EQ((std::array{r.x, r.y, r.width, r.height}),
              (std::array{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << c.width << "x" << c.height << " in " << c.outputWidth << "x" << c.outputHeight;
  }
}

}  // namespace
