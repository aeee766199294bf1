// The SCR reader: colour codes in the picture buffer and on the screen for
// every attribute rule and display option, what the palette shows for them,
// files without attributes or with a Hobeta header, short and missing files,
// and the keys typed while a picture loads.
#include <algorithm>
#include <vector>

#include "formats/formats.h"
#include "formats/reader_keys.h"
#include "formats/scr_fixture.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

// Centred at scale 1 on 640x480.
constexpr int kLeft = 191, kTop = 143;

// The colour of a Spectrum colour number (bit 0 blue, bit 1 red, bit 2 green,
// bit 3 bright) with the start options.
Rgb SpectrumRgb(int colour) {
  const uint8_t level = colour & 8 ? 63 : 49;
  return {static_cast<uint8_t>(colour & 2 ? level : 0),
          static_cast<uint8_t>(colour & 4 ? level : 0),
          static_cast<uint8_t>(colour & 1 ? level : 0)};
}

// Every cell different: all inks, papers and both brightness levels, no FLASH.
uint8_t MixedAttr(int row, int column) {
  return static_cast<uint8_t>((row * 32 + column) * 37) & 0x7F;
}

using ScrReader = ReaderTest;

TEST_F(ScrReader, AttributesGiveInkAndPaperInBufferScreenAndPalette) {
  const Bytes scr = MakeScr(InkPattern, MixedAttr);
  drive->Write("PIC.SCR", scr);
  SetColor(9);
  ASSERT_TRUE(LoadScr(-1, -1, "PIC.SCR", 1));
  EXPECT_EQ(Engine().formatTag, "scr");
  EXPECT_EQ(GetColor(), 9);
  EXPECT_TRUE(std::equal(scr.begin(), scr.begin() + 6144, WorkPlanes().begin()));
  const PaletteBytes palette = CurrentPalette();
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const uint8_t a = MixedAttr(y / 8, x / 8);
      const int bright = a & 0x40 ? 8 : 0;
      const int colour = (InkPattern(x, y) ? a & 7 : (a >> 3) & 7) + bright;
      ASSERT_EQ(PicturePixel(x, y), kBase[colour]) << x << "," << y;
      const uint8_t code = GetPixel(kLeft + x, kTop + y);
      ASSERT_EQ(code, kBase[colour]) << x << "," << y;
      ASSERT_EQ(Entry(palette, code), SpectrumRgb(colour)) << x << "," << y;
    }
  EXPECT_EQ(GetPixel(kLeft - 1, kTop), 0);
  EXPECT_EQ(GetPixel(kLeft + 256, kTop), 0);
  EXPECT_EQ(GetPixel(kLeft, kTop + 192), 0);
}

struct CellCase {
  const char* what;
  uint8_t attrOption, inverse, flash;
  uint8_t attr;                // every cell of the picture
  uint8_t inkCode, paperCode;  // drawn
  uint8_t inkBase, paperBase;  // stored in the picture buffer
};

// clang-format off
const CellCase kCellCases[] = {
    // what                               Attr Inv Flash attr  ink   paper  buffer ink/paper
    {"flash ink 2 paper 5 bright",          1,  0,  1,   0xEA, 0xDA, 0xAD,  0x7C, 0x7B},
    {"same cell without flash",             1,  0,  1,   0x6A, 0x7C, 0x7B,  0x7C, 0x7B},
    {"flash, normal brightness",            1,  0,  1,   0xAA, 0xD2, 0xA5,  0x74, 0x73},
    {"flash off still draws flash codes",   1,  0,  0,   0xEA, 0xDA, 0xAD,  0x7C, 0x7B},
    {"128 colours: flash paper in 0",       1,  0,  2,   0xEA, 0xDA, 0x00,  0x7C, 0x7B},
    {"128 colours: flash ink 1 paper 0",    1,  0,  2,   0x81, 0x81, 0x00,  0x71, 0x70},
    {"128 colours: black on black at 0x80", 1,  0,  2,   0x80, 0x80, 0x80,  0x70, 0x70},
    {"128 colours: no flash, plain paper",  1,  0,  2,   0x2A, 0x74, 0x73,  0x74, 0x73},
    {"inverse: blue on black",              1,  1,  1,   0x01, 0x76, 0x77,  0x76, 0x77},
    {"inverse: bright blue on black",       1,  1,  1,   0x41, 0x7E, 0x7F,  0x7E, 0x7F},
    {"inverse flash swaps the cell codes",  1,  1,  1,   0xEA, 0xAD, 0xDA,  0x7B, 0x7C},
    {"Attr off: black on white",            0,  0,  1,   0xEA, 0x70, 0x77,  0x70, 0x77},
    {"Attr off, inverse: white on black",   0,  1,  1,   0xEA, 0x77, 0x70,  0x77, 0x70},
};
// clang-format on

TEST_F(ScrReader, CellColoursFollowAttrInverseAndFlashMode) {
  for (const CellCase& c : kCellCases) {
    SCOPED_TRACE(c.what);
    drive->Write("CELL.SCR", MakeScr(InkPattern, [&](int, int) { return c.attr; }));
    Options().attr = c.attrOption;
    Options().inverse = c.inverse;
    Options().flash = c.flash;
    ClearDevice();
    ASSERT_TRUE(LoadScr(-1, -1, "CELL.SCR", 1));
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 256; ++x) {
        const bool ink = InkPattern(x, y);
        ASSERT_EQ(GetPixel(kLeft + x, kTop + y), ink ? c.inkCode : c.paperCode) << x << "," << y;
        ASSERT_EQ(PicturePixel(x, y), ink ? c.inkBase : c.paperBase) << x << "," << y;
      }
  }
}

TEST_F(ScrReader, FlashCodesShowTheirLowNibbleBeforeAnySwap) {
  drive->Write("CELL.SCR", MakeScr(InkPattern, [](int, int) { return uint8_t{0xEA}; }));
  ASSERT_TRUE(LoadScr(-1, -1, "CELL.SCR", 1));
  const PaletteBytes palette = CurrentPalette();
  EXPECT_EQ(Entry(palette, 0xDA), SpectrumRgb(10));  // bright red ink
  EXPECT_EQ(Entry(palette, 0xAD), SpectrumRgb(13));  // bright cyan paper
}

TEST_F(ScrReader, FilesWithoutAttributesAreBlackOnWhite) {
  const Bytes scr = MakeScr(InkPattern, [](int, int) { return uint8_t{0xD6}; });
  const Bytes bitmap(scr.begin(), scr.begin() + 6144);
  Bytes hobeta = RandomBytes(17, 3);
  hobeta.insert(hobeta.end(), bitmap.begin(), bitmap.end());
  for (const auto& [name, bytes] :
       {std::pair{"BITMAP.SCR", bitmap}, std::pair{"HOBETA.SCR", hobeta}}) {
    SCOPED_TRACE(name);
    drive->Write(name, bytes);
    ClearDevice();
    ASSERT_TRUE(LoadScr(-1, -1, name, 1));
    EXPECT_TRUE(std::equal(bitmap.begin(), bitmap.end(), WorkPlanes().begin()));
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint8_t want = InkPattern(x, y) ? 0x70 : 0x77;
        ASSERT_EQ(PicturePixel(x, y), want) << x << "," << y;
        ASSERT_EQ(GetPixel(kLeft + x, kTop + y), want) << x << "," << y;
      }
  }
}

TEST_F(ScrReader, HobetaFileDecodesLikeThePictureAfterItsHeader) {
  const Bytes scr = MakeScr(InkPattern, [](int row, int column) {
    return static_cast<uint8_t>(MixedAttr(row, column) | (column % 3 == 0 ? 0x80 : 0));
  });
  Bytes hobeta = RandomBytes(17, 7);
  hobeta.insert(hobeta.end(), scr.begin(), scr.end());
  drive->Write("PLAIN.SCR", scr);
  drive->Write("HOBETA.SCR", hobeta);
  ASSERT_TRUE(LoadScr(-1, -1, "PLAIN.SCR", 1));
  const std::vector<uint8_t> buffer(PictureBuffer().begin(), PictureBuffer().end());
  const ScreenView screen = GetScreenView();
  const std::vector<uint8_t> pixels(screen.pixels, screen.pixels + screen.width * screen.height);
  ClearDevice();
  ASSERT_TRUE(LoadScr(-1, -1, "HOBETA.SCR", 1));
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), PictureBuffer().begin()));
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), GetScreenView().pixels));
}

TEST_F(ScrReader, ShortFileDecodesWhatWasThereAndTheRestAsPaper) {
  // 3000 bytes: not a screen size, so the reader takes the first 17 as a header.
  const Bytes data = RandomBytes(3000, 11);
  drive->Write("SHORT.SCR", data);
  std::fill(WorkPlanes().begin(), WorkPlanes().end(), 0xEE);
  ASSERT_TRUE(LoadScr(-1, -1, "SHORT.SCR", 1));
  EXPECT_TRUE(std::equal(data.begin() + 17, data.end(), WorkPlanes().begin()));
  EXPECT_TRUE(std::all_of(WorkPlanes().begin() + 2983, WorkPlanes().begin() + 6144,
                          [](uint8_t b) { return b == 0; }));
  // Row 191 lies in bytes never read: white paper of the missing attributes.
  for (int x = 0; x < 256; ++x) ASSERT_EQ(PicturePixel(x, 191), 0x77);
}

TEST_F(ScrReader, MissingFileChangesNothing) {
  Engine().formatTag = "xpic";
  std::fill(PictureBuffer().begin(), PictureBuffer().end(), 0x75);
  PutPixel(kLeft, kTop, 9);
  EXPECT_FALSE(LoadScr(-1, -1, "NONE.SCR", 1));
  EXPECT_EQ(Engine().formatTag, "xpic");
  EXPECT_EQ(PicturePixel(0, 0), 0x75);
  EXPECT_EQ(GetPixel(kLeft, kTop), 9);
}

// The user typing while each third is read: one key per third.
void TypeDuringThird(int third) {
  PushKeyCode(static_cast<uint8_t>('a' + third));
  // The screen is drawn while decoding: the thirds before this one are on
  // screen already, this one is not.
  if (third > 0) {
    EXPECT_EQ(GetPixel(kLeft, kTop + 64 * third - 1), 0x77) << third;
  }
  EXPECT_EQ(GetPixel(kLeft, kTop + 64 * third), 0) << third;
}

TEST_F(ScrReader, KeysTypedAheadOrDuringLoadingAreDroppedExceptDuringTheLastThird) {
  drive->Write("WHITE.SCR",
               MakeScr([](int, int) { return false; }, [](int, int) { return uint8_t{0x38}; }));
  ClearDevice();
  HeadlessPushKeys("xyz");
  SetThirdStartHook(&TypeDuringThird);
  ASSERT_TRUE(LoadScr(-1, -1, "WHITE.SCR", 1));
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'c');
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
