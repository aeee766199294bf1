// The window surface's picture: the indexed screen through the colours, each
// pixel a uniform block at a whole factor, nearest pixels when smaller, black
// around, nothing written past a row. And the choice of the present path.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/sdl/sdl_present_choice.h"
#include "platform/sdl/sdl_scale.h"

namespace {

constexpr uint32_t kBlack = 99;
constexpr uint32_t kPadding = 0xDEAD;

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
    ScreenRect place;
    int width, height;
    std::vector<uint32_t> expected;  // rows of the target
  };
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
    const int pitch = c.width + 1;
    std::vector<uint32_t> target(static_cast<size_t>(pitch) * c.height, kPadding);
    ScaleScratch scratch;
    DrawScaledScreen(c.screen.data(), c.screenWidth, c.screenHeight, colours, kBlack, c.place,
                     ScaledTarget{target.data(), c.width, c.height, pitch}, scratch);
    std::vector<uint32_t> rows;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) rows.push_back(target[y * pitch + x]);
      EXPECT_EQ(target[y * pitch + c.width], kPadding) << "written past row " << y;
    }
    EXPECT_EQ(rows, c.expected);
  }
}

TEST(SdlPresentChoice, SurfaceUnlessAGpuIsThereOrARendererIsAskedFor) {
  struct Case {
    const char* variable;
    const char* sdlDriver;
    bool gpu;
    PresentPath path;
    const char* driver;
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
  for (const char* name : {"AMD Radeon RX 6600 (radeonsi, navi23)",
                           "Mesa Intel(R) UHD Graphics 620", "NVIDIA GeForce GTX 1060/PCIe/SSE2"})
    EXPECT_FALSE(IsSoftwareRasteriser(name)) << name;
}

}  // namespace
