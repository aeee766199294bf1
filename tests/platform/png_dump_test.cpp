// The headless screen dump: a PNG of the screen in the palette's colours, each
// 6-bit component v shown as (v << 2) | (v >> 4).
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/palette.h"
#include "screen_fixture.h"

namespace {

// Draws on the headless screen, has HeadlessWritePng dump it, and decodes the file with libpng to
// compare single pixels. The fixture only names a random temporary folder, so each test decides
// when it exists. Teardown deletes that folder before the screen is closed.
struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  std::array<uint8_t, 3> At(int x, int y) const {
    // Rows are packed top to bottom at three bytes a pixel, so (x, y) must lie inside the image;
    // nothing checks it.
    const size_t i = 3 * (static_cast<size_t>(y) * width + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool ReadPng(const std::string& path, Decoded& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which At relies on.
  const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr);
  png_image_free(&image);
  return ok;
}

class PngDump : public ScreenTest {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(dir);
    ScreenTest::TearDown();
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("velonyx-png-" + std::to_string(std::random_device{}()));
};

TEST_F(PngDump, ThePngShowsThePixelsInThePalettesColours) {
  std::filesystem::create_directories(dir);
  SetFillStyle(kSolidFill, 4);  // default red 42,0,0
  Bar(0, 0, 9, 9);
  SetFillStyle(kSolidFill, 15);
  Bar(10, 0, 19, 9);
  DacSetEntry(100, 1, 2, 3);
  DacSetEntry(101, 62, 33, 17);
  PutPixel(639, 479, 100);
  PutPixel(320, 240, 101);
  const std::string path = (dir / "screen.png").string();
  ASSERT_TRUE(HeadlessWritePng(path));

  Decoded png;
  ASSERT_TRUE(ReadPng(path, png));
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 480);
  using Rgb = std::array<uint8_t, 3>;
  EXPECT_EQ(png.At(0, 0), (Rgb{170, 0, 0}));
  EXPECT_EQ(png.At(9, 9), (Rgb{170, 0, 0}));
  EXPECT_EQ(png.At(10, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(png.At(20, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(png.At(639, 479), (Rgb{4, 8, 12}));
  // Entry 101 is 62, 33, 17: 248 | 3 = 251, 132 | 2 = 134, 68 | 1 = 69.
  EXPECT_EQ(png.At(320, 240), (Rgb{251, 134, 69}));
}

TEST_F(PngDump, FailuresLeaveNoFileBehind) {
  EXPECT_FALSE(HeadlessWritePng((dir / "no" / "such" / "dir.png").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
  CloseGraph();
  // The folder must exist now, so that the closed screen, not a missing path, is what makes the
  // write fail.
  std::filesystem::create_directories(dir);
  EXPECT_FALSE(HeadlessWritePng((dir / "closed.png").string())) << "no screen to dump";
  EXPECT_FALSE(std::filesystem::exists(dir / "closed.png"));
}

}  // namespace
