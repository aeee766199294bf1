// The window surface's picture: the indexed screen through the colours, each
// pixel a uniform block at a whole factor, nearest pixels when smaller, black
// around, nothing written past a row. And the choice of the present path.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/sdl/sdl_present_choice.h"
#include "platform/sdl/sdl_scale.h"

namespace {

// Not a multiple of ten, so it cannot be mistaken for a colour from TenTimes.
constexpr uint32_t kBlack = 99;
// Far above 2550, the largest colour of TenTimes, and different from kBlack, so any pixel written
// over it shows.
constexpr uint32_t kPadding = 0xDEAD;

// Makes expected pixels readable: screen byte 5 becomes 50, and dividing a pixel by ten gives back
// the byte it came from.
std::array<uint32_t, 256> TenTimes() {
  std::array<uint32_t, 256> colours{};
  for (int i = 0; i < 256; ++i) colours[i] = 10u * static_cast<uint32_t>(i);
  return colours;
}

TEST(SdlSurfaceScaling, DrawsBlocksNearestPixelsAndBlackAround) {
  struct Case {
    const char* name;
    int screenWidth, screenHeight;
    std::vector<uint8_t> screen;
    // Where the scaled screen lies in the target; it may reach beyond the edge.
    ScreenRect place;
    int width, height;
    std::vector<uint32_t> expected;  // rows of the target
  };
  // In the first case the 4x4 picture starts at column 1, so columns 0 and 5 and the last row stay
  // black. In the smaller one, 3x3 shrinks to 2x2 and the target takes source columns and rows 0
  // and 1, hence 10, 20, 40, 50. In the last, a placement from 1 to 5 does not fit a target of 4,
  // and the whole target turns black instead of showing the part that would fit.
  const Case cases[] = {
      {"twice, black around", 2, 2, {1, 2, 3, 4}, {1, 0, 4, 4}, 6, 5, {99, 10, 10, 20, 20, 99,
                                                                       99, 10, 10, 20, 20, 99,
                                                                       99, 30, 30, 40, 40, 99,
                                                                       99, 30, 30, 40, 40, 99,
                                                                       99, 99, 99, 99, 99, 99}},
      {"three times wide, once high", 2, 1, {5, 6}, {0, 0, 6, 1}, 6, 1, {50, 50, 50, 60, 60, 60}},
      {"smaller than the screen",
       3,
       3,
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, 0, 2, 2},
       2,
       2,
       {10, 20, 40, 50}},
      {"placement outside the target",
       2,
       2,
       {1, 2, 3, 4},
       {1, 1, 4, 4},
       4,
       4,
       std::vector<uint32_t>(16, 99)},
  };
  const std::array<uint32_t, 256> colours = TenTimes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One pixel more than the visible width, so each row ends in a guard pixel that drawing must
    // leave alone.
    const int pitch = c.width + 1;
    std::vector<uint32_t> target(static_cast<size_t>(pitch) * c.height, kPadding);
    ScaleScratch scratch;
    DrawScaledScreen(c.screen.data(), c.screenWidth, c.screenHeight, colours, kBlack, c.place,
                     ScaledTarget{target.data(), c.width, c.height, pitch}, scratch);
    // Gathers the visible pixels without the guard column, so they can be compared with the
    // expected rows directly.
    std::vector<uint32_t> rows;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) rows.push_back(target[y * pitch + x]);
      EXPECT_EQ(target[y * pitch + c.width], kPadding) << "written past row " << y;
    }
    EXPECT_EQ(rows, c.expected);
  }
}

// A frame that draws only the changed area over the last frame gives what a
// whole frame of the new screen gives, at whole and fractional factors, and
// writes nothing outside the pixels that show the area.
TEST(SdlSurfaceScaling, AnAreaDrawnAloneMatchesTheWholeFrame) {
  constexpr int kWidth = 16, kHeight = 12;
  struct Case {
    const char* name;
    ScreenRect place;
    int targetWidth, targetHeight;
  };
  const Case cases[] = {
      {"once", {2, 1, 16, 12}, 20, 14},
      {"twice", {0, 0, 32, 24}, 32, 24},
      {"three times, centred", {1, 2, 48, 36}, 50, 40},
      {"smaller than the screen", {0, 0, 11, 8}, 11, 9},
  };
  // The full screen, an inner block, the last pixel, a full row, a full column, and two areas that
  // hang over opposite corners. Of the last two, only a 2x2 piece each lies on the screen.
  const ScreenRect areas[] = {{0, 0, 16, 12}, {3, 2, 5, 4}, {15, 11, 1, 1}, {0, 5, 16, 1},
                              {7, 0, 1, 12}, {-2, -2, 4, 4}, {14, 10, 9, 9}};
  std::vector<uint8_t> before(kWidth * kHeight), after;
  // Old bytes stay within 0 to 6, and 16 is no multiple of 7, so neighbouring rows differ.
  for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i % 7);
  const std::array<uint32_t, 256> colours = TenTimes();
  for (const Case& c : cases)
    for (const ScreenRect& area : areas) {
      SCOPED_TRACE(testing::Message() << c.name << ", area " << area.x << "," << area.y << " "
                                      << area.width << "x" << area.height);
      after = before;
      // Changes just the part of the area that lies on the screen. The new bytes run from 100 to
      // 126, never equal to an old one, so a changed pixel left undrawn shows.
      for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, kHeight); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, kWidth); ++x)
          after[y * kWidth + x] = static_cast<uint8_t>(100 + x + y);
      const int pitch = c.targetWidth;
      std::vector<uint32_t> partial(static_cast<size_t>(pitch) * c.targetHeight);
      std::vector<uint32_t> whole = partial;
      ScaleScratch scratch;
      // Points into the vector's memory, so partial must not be resized while this is in use.
      const ScaledTarget partialTarget{partial.data(), c.targetWidth, c.targetHeight, pitch};
      // The area can only be drawn over a complete earlier frame: DrawScaledArea takes no colour
      // for the surroundings, and the black bars come from this call.
      DrawScaledScreen(before.data(), kWidth, kHeight, colours, kBlack, c.place, partialTarget,
                       scratch);
      // A copy from before the partial drawing, to tell later which pixels it touched.
      const std::vector<uint32_t> last = partial;
      DrawScaledArea(after.data(), kWidth, kHeight, colours, c.place, area, partialTarget,
                     scratch);
      DrawScaledScreen(after.data(), kWidth, kHeight, colours, kBlack, c.place,
                       ScaledTarget{whole.data(), c.targetWidth, c.targetHeight, pitch}, scratch);
      EXPECT_EQ(partial, whole);
      // Asks for the target pixels that show the area. At twice the size, {3, 2, 5, 4} covers
      // columns 6 to 15 and rows 4 to 11.
      const ScreenRect out = ScaledArea(kWidth, kHeight, c.place, area);
      for (int y = 0; y < c.targetHeight; ++y)
        for (int x = 0; x < c.targetWidth; ++x) {
          const bool inside = x >= out.x && x < out.x + out.width && y >= out.y &&
                              y < out.y + out.height;
          // Fails if drawing strays, and also if ScaledArea reports too small a rectangle, since
          // changed pixels would then lie outside it.
          if (!inside) {
            EXPECT_EQ(partial[y * pitch + x], last[y * pitch + x]) << x << "," << y;
          }
        }
    }
}

// The rows fix the precedence: our variable first, then SDL's driver name, then whether a GPU is
// there. The variable is matched whatever its case, and "gpu" still takes the driver name from
// SDL's setting.
TEST(SdlPresentChoice, SurfaceUnlessAGpuIsThereOrARendererIsAskedFor) {
  struct Case {
    const char* variable;
    const char* sdlDriver;
    bool gpu;
    PresentPath path;
    const char* driver;
    // True where a setting asked for the path by name, false where it was picked by default. SDL's
    // "software" leads to the surface without counting as forced.
    bool forced;
  };
  using enum PresentPath;
  // clang-format off
  const Case cases[] = {
    {nullptr,   nullptr,     false, Surface,  "",          false},
    {"",        "",          false, Surface,  "",          false},  // empty means unset
    {nullptr,   nullptr,     true,  Renderer, "",          false},  // may still fall back
    {"surface", nullptr,     true,  Surface,  "",          true},
    {"GPU",     nullptr,     false, Renderer, "",          true},
    {"gpu",     "opengles2", false, Renderer, "opengles2", true},
    {nullptr,   "opengl",    false, Renderer, "opengl",    true},   // SDL's own hint
    {nullptr,   "software",  true,  Surface,  "",          false},
    {"surface", "opengl",    true,  Surface,  "",          true},   // ours wins
  };
  // clang-format on
  for (const Case& c : cases) {
    // Prints a null as "unset", so it can be told from an empty string in a failure.
    SCOPED_TRACE(testing::Message() << (c.variable ? c.variable : "unset") << " / "
                                    << (c.sdlDriver ? c.sdlDriver : "unset") << " / " << c.gpu);
    const PresentChoice choice = ChoosePresentPath(c.variable, c.sdlDriver, c.gpu);
    EXPECT_EQ(choice.path, c.path);
    EXPECT_EQ(choice.driver, c.driver);
    EXPECT_EQ(choice.forced, c.forced);
  }
}

TEST(SdlPresentChoice, SoftwareRasterisersByName) {
  for (const char* name :
       {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 Software Rasterizer", "swrast"})
    EXPECT_TRUE(IsSoftwareRasteriser(name)) << name;
  // One of these also begins with "Mesa", as a software name above does, so that word alone must
  // not decide.
  for (const char* name : {"AMD Radeon RX 6600 (radeonsi, navi23)",
                           "Mesa Intel(R) UHD Graphics 620", "NVIDIA GeForce GTX 1060/PCIe/SSE2"})
    EXPECT_FALSE(IsSoftwareRasteriser(name)) << name;
}

}  // namespace
