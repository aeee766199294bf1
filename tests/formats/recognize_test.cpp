// Recognition by size: which sizes are pictures, which reader each goes to,
// files that are not pictures or cannot be read, random contents, and the
// extension rule.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "formats/formats.h"
#include "formats/scr_fixture.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"
#include "sample_pictures.h"

namespace {

struct SizeCase {
  uint32_t size;
  PictureFormat format;
};

// clang-format off
const SizeCase kSizeCases[] = {
    {6144,         PictureFormat::Scr},
    {6161,         PictureFormat::Scr},
    {6912,         PictureFormat::Scr},
    {6929,         PictureFormat::Scr},
    {18432,        PictureFormat::Xpic},
    {18449,        PictureFormat::Xpic},
    {6206,         PictureFormat::Bmp},
    {24694,        PictureFormat::Bmp},
    {0,            PictureFormat::None},
    {6143,         PictureFormat::None},
    {6913,         PictureFormat::None},
    {18448,        PictureFormat::None},
    {65535,        PictureFormat::None},
    {65536 + 6912, PictureFormat::None},  // matches 6912 in its low 16 bits
    {0xFFFFFFFF,   PictureFormat::None},
};
// clang-format on

TEST(FormatForSize, OnlyTheEightSizesArePictures) {
  for (const SizeCase& c : kSizeCases) EXPECT_EQ(FormatForSize(c.size), c.format) << c.size;
}

TEST(ExtensionOf, TextAfterTheFirstDotOrTheWholeName) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"PIC.XPC",         "XPC"},
      {"PIC",             "PIC"},
      {"OLD.DIR\\PIC.XPC", "DIR\\PIC.XPC"},
      {"A.B.C",           "B.C"},
      {"PIC.",            ""},
      {"",                ""},
  };
  // clang-format on
  for (const auto& [name, ext] : cases) EXPECT_EQ(ExtensionOf(name), ext) << name;
}

using LoadPictureTest = ReaderTest;

TEST_F(LoadPictureTest, EachSizeGoesToItsReader) {
  const Bytes card = TestCardScr();
  Bytes hobetaBitmap = RandomBytes(17, 1);
  hobetaBitmap.insert(hobetaBitmap.end(), card.begin(), card.begin() + 6144);
  Bytes hobetaXpc = RandomBytes(17, 2);
  const Bytes xpc = TestCardXpc();
  hobetaXpc.insert(hobetaXpc.end(), xpc.begin(), xpc.end());
  const struct {
    const char* name;  // extensions that do not match the format, as the size decides
    Bytes data;
    const char* tag;
  } cases[] = {
      {"A.BMP", Bytes(card.begin(), card.begin() + 6144), "scr"},
      {"B.XPC", hobetaBitmap, "scr"},
      {"C", card, "scr"},
      {"D.TXT", TestCardHobetaScr(), "scr"},
      {"E.SCR", xpc, "xpic"},
      {"F.SCR", hobetaXpc, "xpic"},
      {"G.SCR", SampleBmp2(), "bmp2c"},
      {"H.SCR", SampleBmp16(), "bmp16c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive->Write(c.name, c.data);
    Engine().formatTag.clear();
    ASSERT_TRUE(LoadPicture(-1, -1, c.name, 1));
    EXPECT_EQ(Engine().formatTag, c.tag);
  }
}

TEST_F(LoadPictureTest, ArgumentsReachTheReader) {
  drive->Write("CARD.SCR", TestCardScr());
  ClearDevice();
  ASSERT_TRUE(LoadPicture(10, 47, "CARD.SCR", 2));
  // Picture pixel (x, y) at (10 + 2x + m, 47 + 2y).
  for (int x = 0; x < 256; x += 3) {
    ASSERT_EQ(GetPixel(10 + 2 * x, 47), GetPixel(10 + 2 * x + 1, 47)) << x;
    ASSERT_NE(GetPixel(10 + 2 * x, 47), 0) << x;
  }
  EXPECT_EQ(GetPixel(9, 47), 0);
  EXPECT_EQ(GetPixel(10, 46), 0);
}

TEST_F(LoadPictureTest, NotAPictureOrNotReadableIsFalseAndChangesNothing) {
  drive->Write("EMPTY.SCR", {});
  drive->Write("BIG.SCR", Bytes(65536 + 6912, 0));
  drive->Write("ODD.SCR", Bytes(6914, 0));  // 6913 is a screen and its border colour
  std::filesystem::create_directory(drive->root / "DIR.SCR");
  std::filesystem::create_symlink(drive->root / "GONE", drive->root / "LINK.SCR");
  // A FIFO of a screen's size is never opened, so it cannot block the load.
  ASSERT_EQ(mkfifo((drive->root / "PIPE.SCR").c_str(), 0644), 0);
  Engine().formatTag = "bmp2c";
  std::fill(PictureBuffer().begin(), PictureBuffer().end(), 0x75);
  PutPixel(191, 143, 9);
  for (const char* name :
       {"EMPTY.SCR", "BIG.SCR", "ODD.SCR", "DIR.SCR", "LINK.SCR", "PIPE.SCR", "NONE.SCR", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LoadPicture(-1, -1, name, 1));
    EXPECT_EQ(Engine().formatTag, "bmp2c");
    EXPECT_EQ(PicturePixel(0, 0), 0x75);
    EXPECT_EQ(GetPixel(191, 143), 9);
  }
}

TEST_F(LoadPictureTest, FileWithoutReadPermissionIsFalse) {
  const std::filesystem::path path = drive->Write("LOCKED.SCR", TestCardScr());
  std::filesystem::permissions(path, std::filesystem::perms::none);
  if (std::ifstream(path).is_open()) GTEST_SKIP() << "this user reads every file";
  EXPECT_FALSE(LoadPicture(-1, -1, "LOCKED.SCR", 1));
}

TEST_F(LoadPictureTest, ReadOnlyFileLoads) {
  const std::filesystem::path path = drive->Write("RO.SCR", TestCardScr());
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EXPECT_TRUE(LoadPicture(-1, -1, "RO.SCR", 1));
}

TEST_F(LoadPictureTest, RandomContentsNeverCrash) {
  // Every byte pattern is a valid screen or set of planes; a BMP-sized file
  // that fails the header tests is not a picture.
  const struct {
    size_t size;
    bool loads;
  } cases[] = {{6144, true},  {6161, true},  {6912, true},  {6929, true},
               {18432, true}, {18449, true}, {6206, false}, {24694, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    drive->Write("RANDOM.BIN", RandomBytes(c.size, static_cast<uint32_t>(c.size)));
    EXPECT_EQ(LoadPicture(-1, -1, "RANDOM.BIN", 1), c.loads);
    if (!c.loads) continue;
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 192; ++y) {
        const uint8_t code = PicturePixel(x, y);
        ASSERT_TRUE(code >= 0x70 && code <= 0x7F) << x << "," << y;
      }
  }
}

TEST_F(LoadPictureTest, TruncatedFilesThroughTheReadersAreSafe) {
  // A file that shrank after recognition: the readers decode what they get.
  const Bytes card = TestCardScr();
  drive->Write("CUT.SCR", Bytes(card.begin(), card.begin() + 5000));
  drive->Write("CUT.XPC", Bytes(100, 0xFF));
  EXPECT_FALSE(LoadPicture(-1, -1, "CUT.SCR", 1));
  EXPECT_TRUE(LoadScr(-1, -1, "CUT.SCR", 1));
  EXPECT_FALSE(LoadXpic(-1, -1, "CUT.XPC", 1));
}

}  // namespace
