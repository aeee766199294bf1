// The BMP reader: pixels, screen codes and palette entries of 16- and 2-colour
// pictures, files that lie about their depth, the header tests, and the
// clearing of the area when one 16-colour picture follows another.
#include <filesystem>

#include "bmp_fixture.h"
#include "formats/formats.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"

namespace {

// Centred at scale 1 on 640x480.
constexpr int kLeft = 191, kTop = 143;

// A pattern in which neighbouring pixels and mirrored rows differ, so a swapped
// nibble or an upside-down picture shows.
uint8_t Pattern16(int x, int y) {
  return static_cast<uint8_t>((3 * x + 5 * y + x / 16) % 16);
}
uint8_t Pattern2(int x, int y) {
  return (x + 2 * y) % 3 == 0 ? 1 : 0;
}

Bytes Bmp16() {
  return MakeBmp({}, DistinctQuads(), Pattern16);
}
Bytes Bmp2(const Bytes& quads) {
  BmpSpec spec;
  spec.bitsPerPixel = 1;
  spec.quadCount = 2;
  spec.pixelOffset = 62;
  return MakeBmp(spec, quads, Pattern2);
}

using BmpReader = PictureScreenTest;

TEST_F(BmpReader, SixteenColourPictureIsExactInBufferScreenAndPalette) {
  drive->Write("PIC16.BMP", Bmp16());
  SetColor(9);
  ASSERT_TRUE(LoadBmp(-1, -1, "PIC16.BMP", 1));
  EXPECT_EQ(Engine().formatTag, "bmp16c");
  EXPECT_EQ(GetColor(), 9);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const uint8_t v = Pattern16(x, y);
      ASSERT_EQ(PicturePixel(x, y), 0x70 + v) << x << "," << y;
      ASSERT_EQ(GetPixel(kLeft + x, kTop + y), 0x60 + v) << x << "," << y;
    }
  EXPECT_EQ(GetPixel(kLeft - 1, kTop), 0);
  EXPECT_EQ(GetPixel(kLeft + 256, kTop + 191), 0);
  EXPECT_EQ(GetPixel(kLeft, kTop + 192), 0);
  // Each 8-bit component keeps its upper 6 bits in entry 0x60 + i.
  const Bytes quads = DistinctQuads();
  const PaletteBytes palette = CurrentPalette();
  for (int i = 0; i < 16; ++i) {
    const std::array<uint8_t, 3> want = {static_cast<uint8_t>(quads[4 * i + 2] / 4),
                                         static_cast<uint8_t>(quads[4 * i + 1] / 4),
                                         static_cast<uint8_t>(quads[4 * i] / 4)};
    EXPECT_EQ(Entry(palette, 0x60 + i), want) << "entry " << i;
  }
  // Pixel value 5: stored as 0x75, drawn with 0x65 holding the file's colour 5
  // (red 425 mod 256 = 169, green 185, blue 87).
  EXPECT_EQ(Entry(palette, 0x65), (std::array<uint8_t, 3>{42, 46, 21}));
}

TEST_F(BmpReader, TwoColourPictureIsBlackAndBrightWhiteWhateverItsPalette) {
  const Bytes redAndYellow = {0, 0, 255, 0, 0, 255, 255, 0};
  drive->Write("PIC2.BMP", Bmp2(redAndYellow));
  ASSERT_TRUE(LoadBmp(-1, -1, "PIC2.BMP", 1));
  EXPECT_EQ(Engine().formatTag, "bmp2c");
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const uint8_t code = Pattern2(x, y) ? 0x7F : 0x70;
      ASSERT_EQ(PicturePixel(x, y), code) << x << "," << y;
      ASSERT_EQ(GetPixel(kLeft + x, kTop + y), code) << x << "," << y;
    }
  using Rgb = std::array<uint8_t, 3>;
  PaletteBytes palette = CurrentPalette();
  EXPECT_EQ(Entry(palette, 0x70), (Rgb{0, 0, 0}));
  EXPECT_EQ(Entry(palette, 0x7F), (Rgb{63, 63, 63}));
  // The file's own colours only reach the entries nothing draws with.
  EXPECT_EQ(Entry(palette, 0x60), (Rgb{63, 0, 0}));
  EXPECT_EQ(Entry(palette, 0x61), (Rgb{63, 63, 0}));
  ToggleColor();
  palette = CurrentPalette();
  EXPECT_EQ(Entry(palette, 0x70), (Rgb{0, 0, 0}));
  EXPECT_EQ(Entry(palette, 0x7F), (Rgb{63, 63, 63}));
}

TEST_F(BmpReader, SixteenColourFileClaimingOneBitReadsSixteenQuadsAndNarrowRows) {
  BmpSpec spec;
  spec.bitsPerPixel = 1;
  spec.padTo = kBmp16Size;  // 16 quads, 32-byte rows from byte 118, then filler
  drive->Write("LIAR.BMP", MakeBmp(spec, DistinctQuads(), Pattern2));
  ASSERT_TRUE(LoadBmp(-1, -1, "LIAR.BMP", 1));
  EXPECT_EQ(Engine().formatTag, "bmp16c");
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool set = Pattern2(x, y);
      ASSERT_EQ(PicturePixel(x, y), set ? 0x7F : 0x70) << x << "," << y;
      ASSERT_EQ(GetPixel(kLeft + x, kTop + y), set ? 0x6F : 0x60) << x << "," << y;
    }
  // Entry 0x6F comes from the 16th quad: red 77*15+40 = 1195 mod 256 = 171.
  EXPECT_EQ(Entry(CurrentPalette(), 0x6F), (std::array<uint8_t, 3>{42, 13, 61}));
}

TEST_F(BmpReader, TwoColourFileClaimingFourBitsDecodesOnlyTheRowsItHolds) {
  // 8 bytes of palette and 6144 bytes of rows: 48 rows of 128 bytes, the
  // bottom ones; the rest of the picture is beyond the end of the file.
  BmpSpec spec;
  spec.quadCount = 2;
  Bytes file = MakeBmp(spec, DistinctQuads(), [](int x, int) { return x % 2 ? 0xA : 0x5; });
  file.resize(kBmp2Size);
  drive->Write("SHORT.BMP", file);
  ASSERT_TRUE(LoadBmp(-1, -1, "SHORT.BMP", 1));
  EXPECT_EQ(Engine().formatTag, "bmp2c");
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const uint8_t code = y < 144 ? 0x70 : (x % 2 ? 0x7A : 0x75);
      ASSERT_EQ(PicturePixel(x, y), code) << x << "," << y;
      ASSERT_EQ(GetPixel(kLeft + x, kTop + y), code) << x << "," << y;
    }
}

TEST_F(BmpReader, RejectedFilesChangeNothing) {
  drive->Write("GOOD.BMP", Bmp16());
  ASSERT_TRUE(LoadBmp(-1, -1, "GOOD.BMP", 1));
  const Bytes picture(PictureBuffer().begin(), PictureBuffer().end());
  const PaletteBytes palette = CurrentPalette();
  const ScreenView view = GetScreenView();
  const Bytes screen(view.pixels, view.pixels + view.width * view.height);

  // The header tests themselves run on bytes in memory (codec_test.cpp); here
  // a rejected header and the sizes the reader refuses before reading.
  BmpSpec topDown;
  topDown.height = -192;
  Bytes truncated = Bmp16();
  truncated.resize(24000);
  Bytes longer = Bmp16();
  longer.push_back(0);
  struct Case {
    const char* defect;
    Bytes data;
  };
  // clang-format off
  const Case cases[] = {
      {"top-down height", MakeBmp(topDown, DistinctQuads(), Pattern16)},
      {"empty",           {}},
      {"truncated",       truncated},
      {"one byte more",   longer},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defect);
    drive->Write("BAD.BMP", c.data);
    EXPECT_FALSE(LoadBmp(-1, -1, "BAD.BMP", 1));
  }
  std::filesystem::create_directory(drive->root / "DIR.BMP");
  EXPECT_FALSE(LoadBmp(-1, -1, "DIR.BMP", 1));
  EXPECT_FALSE(LoadBmp(-1, -1, "MISSING.BMP", 1));

  EXPECT_EQ(Engine().formatTag, "bmp16c");
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), PictureBuffer().begin()));
  EXPECT_EQ(CurrentPalette(), palette);
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), GetScreenView().pixels));
}

TEST_F(BmpReader, AreaIsClearedOnlyWhenASixteenColourPictureWasShown) {
  drive->Write("PIC16.BMP", Bmp16());
  drive->Write("PIC2.BMP", Bmp2({0, 0, 0, 0, 255, 255, 255, 0}));
  struct Case {
    const char* before;  // picture loaded before, or the tag another reader left
    bool cleared;
  };
  // clang-format off
  const Case cases[] = {
      {"PIC16.BMP", true},
      {"PIC2.BMP",  false},
      {"scr",       false},
      {"xpic",      false},
      {"",          false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    SetFillStyle(kSolidFill, 5);
    Bar(0, 0, 639, 479);
    const std::string before = c.before;
    if (before.ends_with(".BMP"))
      ASSERT_TRUE(LoadBmp(-1, -1, before, 1));
    else
      Engine().formatTag = before;
    // At scale 2 only even rows are drawn; the odd ones show whether the area
    // was cleared first. (63, 48) lies outside the scale-1 picture.
    ASSERT_TRUE(LoadBmp(-1, -1, "PIC16.BMP", 2));
    EXPECT_EQ(GetPixel(63, 48), c.cleared ? 0 : 5);
    EXPECT_EQ(GetPixel(574, 430), c.cleared ? 0 : 5);
    EXPECT_EQ(GetPixel(62, 48), 5);  // left of the area
    EXPECT_EQ(GetPixel(63, 47), 0x60 + Pattern16(0, 0));
  }
}

}  // namespace
