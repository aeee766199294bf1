// Round trips through the writers and the readers: what a writer saves, the
// matching reader shows again (with the changes each format implies).
#include <random>

#include "bmp_fixture.h"
#include "formats/formats.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"
#include "sample_pictures.h"

namespace {

// Checks that a picture saved by a writer and loaded again shows what the format can hold. Each
// test puts a source file on the fixture's drive, loads it, then calls a writer, which gets only a
// target name and works on what the load left in memory. A load must therefore succeed before each
// write, and a copy kept for comparison must be taken before the next load replaces the picture
// buffer.
constexpr int kLeft = 191, kTop = 143;  // centred at scale 1 on 640x480

Bytes PictureCopy() {
  return Bytes(PictureBuffer().begin(), PictureBuffer().end());
}

using RoundTrip = PictureScreenTest;

TEST_F(RoundTrip, TwoColourBmpToScrShowsBlackInkOnNormalWhitePaper) {
  BmpSpec spec;
  spec.bitsPerPixel = 1;
  spec.quadCount = 2;
  auto pixel = [](int x, int y) -> uint8_t { return (x * y + x / 5) % 4 == 0; };
  drive->Write("PIC.BMP", MakeBmp(spec, {0, 0, 255, 0, 0, 255, 255, 0}, pixel));
  ASSERT_TRUE(LoadBmp(-1, -1, "PIC.BMP", 1));
  ASSERT_TRUE(WriteScr("PIC.SCR"));
  ASSERT_TRUE(LoadScr(-1, -1, "PIC.SCR", 1));
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      // The source palette is red and yellow, yet black and white are expected, because the SCR
      // file keeps one bit per pixel. Pixel (0, 0) gives 1 and so 0x77; pixel (1, 1) gives 0 and
      // so 0x70.
      const uint8_t code = pixel(x, y) ? 0x77 : 0x70;
      ASSERT_EQ(PicturePixel(x, y), code) << x << "," << y;
      ASSERT_EQ(GetPixel(kLeft + x, kTop + y), code) << x << "," << y;
    }
}

TEST_F(RoundTrip, SpectrumScreenToBmpLoadsAsTheSamePictureInTheSameColours) {
  drive->Write("CARD.SCR", TestCardScr());
  ASSERT_TRUE(LoadScr(-1, -1, "CARD.SCR", 1));
  const Bytes shown = PictureCopy();
  ASSERT_TRUE(WriteBmp16("CARD.BMP"));
  ASSERT_TRUE(LoadBmp(-1, -1, "CARD.BMP", 1));
  EXPECT_EQ(PictureCopy(), shown);
  const PaletteBytes palette = CurrentPalette();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Entry(palette, 0x60 + i), Entry(palette, 0x70 + i)) << i;
}

TEST_F(RoundTrip, XpvReadsBackWithoutBright) {
  drive->Write("CARD.SCR", TestCardScr());
  ASSERT_TRUE(LoadScr(-1, -1, "CARD.SCR", 1));
  Bytes normal = PictureCopy();
  for (uint8_t& code : normal) code &= 0xF7;  // bright 0x78-0x7F becomes 0x70-0x77
  ASSERT_TRUE(WriteXpv("CARD.XPV"));
  ASSERT_TRUE(LoadXpic(-1, -1, "CARD.XPV", 1));
  EXPECT_EQ(Options().picMode, 0);
  EXPECT_EQ(PictureCopy(), normal);
}

TEST_F(RoundTrip, SwappedLayoutShowsTheSamePictureUnderTheOtherName) {
  std::mt19937 generator(6144);
  Bytes planes(18432);
  for (uint8_t& b : planes) b = static_cast<uint8_t>(generator());
  drive->Write("A.XPC", planes);
  ASSERT_TRUE(LoadXpic(-1, -1, "A.XPC", 1));
  const Bytes asXpc = PictureCopy();
  ASSERT_TRUE(SwapXpicLayout("A.XPV"));
  ASSERT_TRUE(LoadXpic(-1, -1, "A.XPV", 1));
  EXPECT_EQ(PictureCopy(), asXpc);
  // This swap starts from the planes loaded from A.XPV, so it undoes the first one and must return
  // the random bytes exactly.
  ASSERT_TRUE(SwapXpicLayout("B.XPC"));
  EXPECT_EQ(ReadHostFile(drive->root / "B.XPC"), planes);
}

}  // namespace
