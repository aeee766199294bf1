// The XPC/XPV reader: row order chosen by the extension or kept from PicMode,
// the colour of each plane bit, Hobeta headers, Inverse, wrong sizes and the
// keys typed while a picture loads.
#include <algorithm>
#include <filesystem>

#include "formats/formats.h"
#include "formats/reader_keys.h"
#include "formats/scr_fixture.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

constexpr int kLeft = 191, kTop = 143;

// All eight colours, differing between neighbours, lines and thirds.
uint8_t Colours(int x, int y) {
  return static_cast<uint8_t>((x + 3 * y + x / 8 + y / 64) % 8);
}

// The picture the file's bytes give when read in the other row order.
uint8_t ColoursReadAsXpv(int x, int y) {
  const int at = 32 * y + x / 8;  // XPV offset, holding the XPC row that lies there
  const int third = at / 2048, within = at % 2048;
  const int row = 64 * third + 8 * ((within % 256) / 32) + within / 256;
  return Colours(8 * (within % 32) + x % 8, row);
}

// Colour index n (bit 2 red, bit 1 green, bit 0 blue) with the start options.
Rgb ColourRgb(int n) {
  return {static_cast<uint8_t>(n & 4 ? 49 : 0), static_cast<uint8_t>(n & 2 ? 49 : 0),
          static_cast<uint8_t>(n & 1 ? 49 : 0)};
}

void ExpectPicture(uint8_t (*colour)(int, int), int inverseMask = 0) {
  const PaletteBytes palette = CurrentPalette();
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const int n = colour(x, y) ^ inverseMask;
      ASSERT_EQ(PicturePixel(x, y), 0x70 + n) << x << "," << y;
      ASSERT_EQ(GetPixel(kLeft + x, kTop + y), 0x70 + n) << x << "," << y;
      ASSERT_EQ(Entry(palette, 0x70 + n), ColourRgb(n)) << x << "," << y;
    }
}

using XpicReader = ReaderTest;

TEST_F(XpicReader, SameBytesAsXpvAndXpcGiveTwoPicturesAndSetPicMode) {
  const Bytes planes = MakePlanes(Colours, true);
  drive->Write("PIC.XPC", planes);
  drive->Write("PIC.XPV", planes);
  SetColor(9);
  Options().picMode = 0;
  ASSERT_TRUE(LoadXpic(-1, -1, "PIC.XPC", 1));
  EXPECT_EQ(Options().picMode, 1);
  EXPECT_EQ(Engine().formatTag, "xpic");
  EXPECT_EQ(GetColor(), 9);
  EXPECT_TRUE(std::equal(planes.begin(), planes.end(), WorkPlanes().begin()));
  ExpectPicture(Colours);

  ASSERT_TRUE(LoadXpic(-1, -1, "PIC.XPV", 1));
  EXPECT_EQ(Options().picMode, 0);
  EXPECT_TRUE(std::equal(planes.begin(), planes.end(), WorkPlanes().begin()));
  ExpectPicture(ColoursReadAsXpv);
}

TEST_F(XpicReader, PlainOrderFileReadAsXpv) {
  drive->Write("PIC.XPV", MakePlanes(Colours, false));
  ASSERT_TRUE(LoadXpic(-1, -1, "PIC.XPV", 1));
  ExpectPicture(Colours);
}

struct NameCase {
  const char* name;
  uint8_t picModeBefore, picModeAfter;
};

// clang-format off
const NameCase kNameCases[] = {
    // name               before after
    {"pic.xpc",             0,    1},  // lower case counts
    {"Pic.Xpv",             1,    0},
    {"PIC.BIN",             0,    0},  // another extension keeps PicMode
    {"PIC.BIN",             1,    1},
    {"PICTURE",             0,    0},  // no extension: the whole name is compared
    {"PIC.XPC.BAK",         0,    0},  // the text after the first dot
    {"OLD.DIR\\PIC.XPC",    0,    0},  // compared text is DIR\PIC.XPC
    {"OLD.DIR\\PIC.XPV",    1,    1},
};
// clang-format on

TEST_F(XpicReader, ExtensionSetsPicModeOrLeavesIt) {
  const Bytes planes = MakePlanes(Colours, true);
  std::filesystem::create_directory(drive->root / "OLD.DIR");
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    std::string host = c.name;
    std::replace(host.begin(), host.end(), '\\', '/');
    drive->Write(host, planes);
    Options().picMode = c.picModeBefore;
    ASSERT_TRUE(LoadXpic(-1, -1, c.name, 1));
    EXPECT_EQ(Options().picMode, c.picModeAfter);
    // Decoded in the order PicMode ends with.
    EXPECT_EQ(PicturePixel(200, 100),
              0x70 + (c.picModeAfter ? Colours : ColoursReadAsXpv)(200, 100));
    EXPECT_EQ(PicturePixel(13, 7), 0x70 + (c.picModeAfter ? Colours : ColoursReadAsXpv)(13, 7));
  }
}

TEST_F(XpicReader, HobetaFileDecodesLikeThePlanesAfterItsHeader) {
  Bytes hobeta = RandomBytes(17, 5);
  const Bytes planes = MakePlanes(Colours, true);
  hobeta.insert(hobeta.end(), planes.begin(), planes.end());
  drive->Write("HOBETA.XPC", hobeta);
  ASSERT_TRUE(LoadXpic(-1, -1, "HOBETA.XPC", 1));
  EXPECT_TRUE(std::equal(planes.begin(), planes.end(), WorkPlanes().begin()));
  ExpectPicture(Colours);
}

TEST_F(XpicReader, InverseExchangesComplementaryColours) {
  // 7 - n: black-white, blue-yellow, green-magenta, red-cyan.
  drive->Write("PIC.XPC", MakePlanes(Colours, true));
  Options().inverse = 1;
  ASSERT_TRUE(LoadXpic(-1, -1, "PIC.XPC", 1));
  ExpectPicture(Colours, 7);
  // The stored planes stay as in the file.
  EXPECT_TRUE(
      std::equal(WorkPlanes().begin(), WorkPlanes().end(), MakePlanes(Colours, true).begin()));
}

TEST_F(XpicReader, WrongSizeOrMissingFileChangesNothing) {
  drive->Write("SHORT.XPC", Bytes(18431, 0xFF));
  drive->Write("LONG.XPV", Bytes(18450, 0xFF));
  Engine().formatTag = "scr";
  Options().picMode = 0;
  std::fill(PictureBuffer().begin(), PictureBuffer().end(), 0x75);
  PutPixel(kLeft, kTop, 9);
  for (const char* name : {"SHORT.XPC", "LONG.XPV", "NONE.XPC"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LoadXpic(-1, -1, name, 1));
    EXPECT_EQ(Engine().formatTag, "scr");
    EXPECT_EQ(Options().picMode, 0);
    EXPECT_EQ(PicturePixel(0, 0), 0x75);
    EXPECT_EQ(GetPixel(kLeft, kTop), 9);
  }
}

void TypeDuringThird(int third) {
  PushKeyCode(static_cast<uint8_t>('a' + third));
  // Nothing is drawn until the whole picture is decoded.
  EXPECT_EQ(GetPixel(kLeft, kTop), 0) << third;
}

TEST_F(XpicReader, KeysTypedAheadOrDuringLoadingAreDroppedExceptDuringTheLastThird) {
  drive->Write("WHITE.XPV", Bytes(18432, 0xFF));
  ClearDevice();
  HeadlessPushKeys("xyz");
  SetThirdStartHook(&TypeDuringThird);
  ASSERT_TRUE(LoadXpic(-1, -1, "WHITE.XPV", 1));
  EXPECT_EQ(GetPixel(kLeft, kTop), 0x77);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'c');
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
