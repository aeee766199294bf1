// The further formats where a picture goes: the file manager's preview with
// its tag and the picture-coloured entries, and the viewer, which shows a
// large picture whole at the largest scale that fits.
#include <gtest/gtest.h>

#include "formats/extra_formats.h"
#include "panels/panel.h"
#include "panels/screen_checks.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "sample_pictures.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

const std::string kEsc(kPressEsc);
const std::string kDown(kPressDown);
const std::string kEnter(kPressEnter);

DecodedPicture Decoded(ExtraFormat format, const Bytes& bytes) {
  DecodedPicture picture;
  std::string tag;
  EXPECT_TRUE(DecodeExtraFormat(format, bytes, {}, picture, tag));
  return picture;
}

// The picture drawn at (x0, y0) at `scale` by the drawing rule, on every
// `step`th row.
void ExpectShownAt(const DecodedPicture& p, int x0, int y0, int scale, int step = 5) {
  for (int y = 0; y < p.height; y += step)
    for (int x = 0; x < p.width; ++x)
      for (int m = 0; m < scale; ++m)
        ASSERT_EQ(GetPixel(x0 + scale * x + m, y0 + scale * y),
                  p.shown[static_cast<size_t>(y * p.width + x)])
            << x << "," << y;
}

class FurtherFormatsShell : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  TempDrive drive;
};

TEST_F(FurtherFormatsShell, PreviewShowsEachWithItsTag) {
  std::filesystem::create_directories(drive.root / "SUB");
  drive.Write("SUB/A.BSC", SampleBorderScreen(false));
  drive.Write("SUB/B.MLT", SampleMulticolour(1));
  drive.Write("SUB/C.SCR", SampleUlaPlus());
  drive.Write("SUB/D.MLT", Bytes(12287, 0));  // a wrong size for its extension
  ASSERT_EQ(DosChDir("C:\\SUB"), kDosOk);
  const DecodedPicture bsc = Decoded(ExtraFormat::BorderBsc, SampleBorderScreen(false));
  const DecodedPicture mlt = Decoded(ExtraFormat::Multicolour8x1, SampleMulticolour(1));
  std::vector<ScriptStep> steps = {
      {[] {
         const Panel& panel = Panels()[0];
         ASSERT_EQ(panel.count, 5);
         for (uint16_t i = 2; i <= 4; ++i) EXPECT_TRUE(panel.Entry(i).isPicture) << i;
         EXPECT_FALSE(panel.Entry(5).isPicture);
       },
       kDown},
      {[&] {
         // Shrunk into the x1 area at (191, 143): 242 x 192, centred across it.
         const int left = 191 + 7;
         for (int oy = 0; oy < 192; oy += 9)
           for (int ox = 0; ox < 242; ++ox)
             ASSERT_EQ(GetPixel(left + ox, 143 + oy),
                       bsc.shown[static_cast<size_t>(oy * 304 / 192 * 384 + ox * 384 / 242)]);
         EXPECT_EQ(GetPixel(191, 143), 0);
         ExpectGlyphs(639 - 24, 0, "bsc", 27);
       },
       kEnter},
      // x2: the area is 512 x 384 and the picture fits whole at x1, centred in it.
      {[&] { ExpectShownAt(bsc, 125 + 64, 47 + 40, 1); }, kDown},
      {[&] {
         ExpectShownAt(mlt, 125, 47, 2);
         ExpectGlyphs(639 - 24, 0, "mlt", 27);
       },
       kDown},
      {[] { ExpectGlyphs(639 - 32, 0, "ula+", 27); }, kDown},
      {[] {
         // D.MLT: the light red caption of a file that is not a picture.
         int red = 0;
         for (int y = 47; y < 47 + 384; ++y)
           for (int x = 125; x < 125 + 512; ++x) red += GetPixel(x, y) == 12;
         EXPECT_GT(red, 100);
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(FurtherFormatsShell, ViewerShowsALargePictureWholeAtTheLargestScaleThatFits) {
  drive.Write("b.bsc", SampleBorderScreen(true));
  drive.Write("h.scr", SampleTimexHiRes());
  const DecodedPicture bmc4 = Decoded(ExtraFormat::BorderBmc4, SampleBorderScreen(true));
  const DecodedPicture hires = Decoded(ExtraFormat::TimexHiRes, SampleTimexHiRes());
  std::vector<ScriptStep> bordered = {
      // x2 asked for, 640x480: only x1 fits.
      {[&] { ExpectShownAt(bmc4, (639 - 384) / 2, (479 - 304) / 2, 1); }, "+"},
      {[&] { ExpectShownAt(bmc4, (799 - 384) / 2, (599 - 304) / 2, 1); }, "+"},
      {[&] { ExpectShownAt(bmc4, (1023 - 768) / 2, (767 - 608) / 2, 2); }, "/"},
      {[&] { ExpectShownAt(bmc4, (1023 - 384) / 2, (767 - 304) / 2, 1); }, kEsc},
  };
  drive.Write("b.bmc4", SampleBorderScreen(true));
  EXPECT_EQ(RunScript({"b.bmc4"}, bordered), bordered.size());
  std::vector<ScriptStep> hiRes = {
      {[&] { ExpectShownAt(hires, (639 - 512) / 2, (479 - 384) / 2, 1); }, kEsc},
  };
  EXPECT_EQ(RunScript({"h.scr"}, hiRes), hiRes.size());
}

}  // namespace
