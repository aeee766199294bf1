// A BMP written for a Spectrum screen, read back by ImageMagick: an outside
// decoder must see a 256x192 4-bit palette picture of 24694 bytes whose every
// pixel has the Spectrum colour the picture shows.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "bmp_fixture.h"
#include "formats/formats.h"
#include "picture/engine.h"
#include "sample_pictures.h"

namespace {

namespace fs = std::filesystem;

bool HaveIdentify() {
  return std::system("command -v identify >/dev/null 2>&1") == 0;
}

// Runs a shell command with its output in a file; returns that output.
std::string Shell(const std::string& command, const fs::path& output) {
  const std::string line = command + " > '" + output.string() + "' 2>&1";
  EXPECT_EQ(std::system(line.c_str()), 0) << line;
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using ImageMagick = PictureScreenTest;

TEST_F(ImageMagick, ReadsTheBmpOfASpectrumScreenWithItsColours) {
  if (!HaveIdentify())
    GTEST_SKIP() << "ImageMagick's identify is not installed; cross-check skipped";
  drive->Write("CARD.SCR", TestCardScr());
  ASSERT_TRUE(LoadScr(-1, -1, "CARD.SCR", 1));
  ASSERT_TRUE(WriteBmp16("CARD.BMP"));
  const fs::path bmp = drive->root / "CARD.BMP";
  const std::string quoted = "'" + bmp.string() + "'";

  const std::string summary =
      Shell("identify -format '%w %h %B %r\\n' " + quoted, drive->root / "summary.txt");
  EXPECT_EQ(summary.rfind("256 192 24694 PseudoClass", 0), 0u) << summary;
  const std::string brief = Shell("identify " + quoted, drive->root / "brief.txt");
  EXPECT_NE(brief.find(" 4-bit "), std::string::npos) << brief;
  const std::string verbose = Shell("identify -verbose " + quoted, drive->root / "verbose.txt");
  EXPECT_NE(verbose.find("Type: Palette"), std::string::npos);
  EXPECT_NE(verbose.find("Colormap entries: 16"), std::string::npos);

  // Every pixel in the colour of its base code: each 6-bit component times 4.
  const PaletteBytes palette = CurrentPalette();
  Shell("convert " + quoted + " txt:-", drive->root / "pixels.txt");
  std::ifstream text(drive->root / "pixels.txt");
  std::string line;
  int pixels = 0;
  std::set<int> levels;
  while (std::getline(text, line)) {
    int x = 0, y = 0;
    double r = 0, g = 0, b = 0;
    if (std::sscanf(line.c_str(), "%d,%d: (%lf,%lf,%lf", &x, &y, &r, &g, &b) != 5) continue;
    ASSERT_TRUE(x >= 0 && x < 256 && y >= 0 && y < 192) << line;
    const std::array<uint8_t, 3> entry = Entry(palette, PicturePixel(x, y));
    ASSERT_EQ(std::lround(r), 4 * entry[0]) << line;
    ASSERT_EQ(std::lround(g), 4 * entry[1]) << line;
    ASSERT_EQ(std::lround(b), 4 * entry[2]) << line;
    levels.insert(static_cast<int>(std::lround(r)));
    ++pixels;
  }
  EXPECT_EQ(pixels, 256 * 192);
  // The test card shows normal and bright colours: 49 and 63 saved as 196 and 252.
  EXPECT_EQ(levels, (std::set<int>{0, 196, 252}));
}

}  // namespace
