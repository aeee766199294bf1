// The four writers: the 16-colour BMP's header, palette and rows, the XPV
// planes, the XPC/XPV layout swap, the SCR bitmap, and the file handling they
// share (failures never leave a partial file or spoil an existing target).
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "bmp_fixture.h"
#include "formats/formats.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/dos/dos_test_hooks.h"

namespace {

namespace fs = std::filesystem;

uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// All sixteen base codes, in a pattern that differs between neighbours and rows.
uint8_t SixteenColours(int x, int y) {
  return static_cast<uint8_t>(0x70 + (x / 3 + 7 * y) % 16);
}

void FillPicture(uint8_t (*code)(int x, int y)) {
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 192; ++y) PicturePixel(x, y) = code(x, y);
}

size_t FilesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

using Writers = PictureScreenTest;

TEST_F(Writers, BmpOfASpectrumPictureHasTheFixedHeaderAndRowsBottomFirst) {
  FillPicture(SixteenColours);
  Engine().formatTag = "scr";
  ASSERT_TRUE(WriteBmp16("GAME.BMP"));
  const Bytes b = ReadHostFile(drive->root / "GAME.BMP");
  ASSERT_EQ(b.size(), 24694u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  struct Field {
    size_t offset, size;
    uint32_t value;
  };
  // clang-format off
  const Field fields[] = {
      {2, 4, 24694}, {6, 2, 0},   {8, 2, 0},     {10, 4, 118}, {14, 4, 40}, {18, 4, 256},
      {22, 4, 192},  {26, 2, 1},  {28, 2, 4},    {30, 4, 0},   {34, 4, 24576},
      {38, 4, 0},    {42, 4, 0},  {46, 4, 16},   {50, 4, 16},
  };
  // clang-format on
  for (const Field& f : fields) {
    const uint32_t got = f.size == 2 ? (b[f.offset] | b[f.offset + 1] << 8) : U32(b, f.offset);
    EXPECT_EQ(got, f.value) << "offset " << f.offset;
  }
  for (int y = 0; y < 192; ++y)
    for (int k = 0; k < 128; ++k) {
      const size_t at = 118 + static_cast<size_t>(191 - y) * 128 + k;
      const int want =
          (SixteenColours(2 * k, y) - 0x70) * 16 + (SixteenColours(2 * k + 1, y) - 0x70);
      ASSERT_EQ(b[at], want) << "row " << y << " byte " << k;
    }
}

TEST_F(Writers, BmpPaletteIsTheShownSpectrumPaletteTimesFour) {
  struct Case {
    uint8_t color, bright;
    int index;
    uint8_t blue, green, red;
  };
  // clang-format off
  const Case cases[] = {
      // colour palette: 49 -> 196, 63 -> 252
      {1, 1,  0,   0,   0,   0}, {1, 1,  1, 196,   0,   0}, {1, 1,  2,   0, 196,   0},
      {1, 1,  4,   0,   0, 196}, {1, 1,  7, 196, 196, 196}, {1, 1,  9, 252,   0,   0},
      {1, 1, 14,   0, 252, 252}, {1, 1, 15, 252, 252, 252}, {1, 1,  8,   0,   0,   0},
      // Bright off: bright colours are saved at the normal level
      {1, 0, 13, 196,   0, 196}, {1, 0, 15, 196, 196, 196},
      // greys by Spectrum colour number: green (4) 28*4, red (2) 14*4, bright blue 9*4
      {0, 1,  2, 112, 112, 112}, {0, 1,  4,  56,  56,  56}, {0, 1,  9,  36,  36,  36},
      {0, 1, 15, 252, 252, 252}, {0, 1,  7, 196, 196, 196},
  };
  // clang-format on
  FillPicture(SixteenColours);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Color " << int(c.color) << " Bright " << int(c.bright)
                                    << " index " << c.index);
    Options().color = c.color;
    Options().bright = c.bright;
    BuildPalette();
    Engine().formatTag = "scr";
    ASSERT_TRUE(WriteBmp16("GAME.BMP"));
    const Bytes b = ReadHostFile(drive->root / "GAME.BMP");
    ASSERT_EQ(b.size(), 24694u);
    const size_t q = 54 + 4 * static_cast<size_t>(c.index);
    EXPECT_EQ(b[q], c.blue);
    EXPECT_EQ(b[q + 1], c.green);
    EXPECT_EQ(b[q + 2], c.red);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b[54 + 4 * i + 3], 0) << "reserved byte of quad " << i;
  }
}

TEST_F(Writers, SixteenColourBmpWrittenAgainKeepsPixelsAndUpperSixBitsOfPalette) {
  BmpSpec spec;
  spec.pixelOffset = 999;  // fields the reader ignores come out as written by us
  const Bytes source = MakeBmp(spec, DistinctQuads(),
                               [](int x, int y) { return static_cast<uint8_t>((x * 7 + y) % 16); });
  drive->Write("SRC.BMP", source);
  ASSERT_TRUE(LoadBmp(-1, -1, "SRC.BMP", 1));
  ASSERT_TRUE(WriteBmp16("OUT.BMP"));
  const Bytes out = ReadHostFile(drive->root / "OUT.BMP");
  ASSERT_EQ(out.size(), source.size());
  EXPECT_EQ(U32(out, 10), 118u);
  EXPECT_EQ(U32(out, 38), 0u);
  for (size_t i = 0; i < 16; ++i) {
    for (size_t k = 0; k < 3; ++k)
      EXPECT_EQ(out[54 + 4 * i + k], source[54 + 4 * i + k] & 0xFC) << "quad " << i;
    EXPECT_EQ(out[54 + 4 * i + 3], 0);
  }
  EXPECT_TRUE(std::equal(source.begin() + 118, source.end(), out.begin() + 118));
}

TEST_F(Writers, XpvHasOnePlanePerColourBitAndDropsBright) {
  // Columns in the eight colours; odd rows in their bright form.
  auto normal = [](int x, int) { return static_cast<uint8_t>(0x70 + x / 8 % 8); };
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 192; ++y) PicturePixel(x, y) = normal(x, y) + (y % 2 ? 8 : 0);
  ASSERT_TRUE(WriteXpv("BRIGHT.XPV"));
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 192; ++y) PicturePixel(x, y) = normal(x, y);
  ASSERT_TRUE(WriteXpv("NORMAL.XPV"));
  const Bytes bright = ReadHostFile(drive->root / "BRIGHT.XPV");
  ASSERT_EQ(bright.size(), 18432u);
  EXPECT_EQ(bright, ReadHostFile(drive->root / "NORMAL.XPV"));
  // Byte column j of row y is colour j mod 8: red plane bit 2, green bit 1, blue bit 0.
  for (int y : {0, 1, 100, 191})
    for (int j = 0; j < 32; ++j) {
      const size_t at = 32 * static_cast<size_t>(y) + j;
      EXPECT_EQ(bright[at], j % 8 & 4 ? 0xFF : 0x00);
      EXPECT_EQ(bright[6144 + at], j % 8 & 2 ? 0xFF : 0x00);
      EXPECT_EQ(bright[12288 + at], j % 8 & 1 ? 0xFF : 0x00);
    }
}

TEST_F(Writers, LayoutSwapExchangesRowOrderAndTwiceGivesTheStart) {
  std::mt19937 generator(18432);
  Bytes planes(18432);
  for (uint8_t& b : planes) b = static_cast<uint8_t>(generator());
  std::copy(planes.begin(), planes.end(), WorkPlanes().begin());
  ASSERT_TRUE(SwapXpicLayout("A.XPV"));
  const Bytes once = ReadHostFile(drive->root / "A.XPV");
  ASSERT_EQ(once.size(), 18432u);
  // Plane 1, third 2, line-in-cell 1, cell row 2, column 3 goes to line 2, cell row 1.
  EXPECT_EQ(once[6144 + 4096 + 256 * 2 + 32 * 1 + 3], planes[6144 + 4096 + 256 * 1 + 32 * 2 + 3]);
  EXPECT_EQ(once[0], planes[0]);
  std::copy(once.begin(), once.end(), WorkPlanes().begin());
  ASSERT_TRUE(SwapXpicLayout("B.XPC"));
  EXPECT_EQ(ReadHostFile(drive->root / "B.XPC"), planes);
}

TEST_F(Writers, ScrBitmapIsInkForEveryColourButBrightWhiteInScreenOrder) {
  // Column x has code 0x70 + x mod 16: bytes of even columns are all ink, the
  // others end on bright white.
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 192; ++y) PicturePixel(x, y) = static_cast<uint8_t>(0x70 + x % 16);
  PicturePixel(0, 1) = 0x7F;   // row 1 lies at byte 256
  PicturePixel(8, 8) = 0x7F;   // row 8 at byte 32
  PicturePixel(0, 64) = 0x7F;  // row 64 at byte 2048
  Engine().formatTag = "bmp2c";
  ASSERT_TRUE(WriteScr("PIC.SCR"));
  const Bytes b = ReadHostFile(drive->root / "PIC.SCR");
  ASSERT_EQ(b.size(), 6144u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFE);
  EXPECT_EQ(b[256], 0x7F);
  EXPECT_EQ(b[32 + 1], 0x7E);
  EXPECT_EQ(b[2048], 0x7F);
  EXPECT_EQ(b[2048 + 256 + 31], 0xFE);  // row 65, last column
}

TEST_F(Writers, ScrIsRefusedUnlessATwoColourBmpIsShown) {
  const Bytes old = {1, 2, 3};
  drive->Write("OLD.SCR", old);
  for (const char* tag : {"bmp16c", "scr", "xpic", ""}) {
    SCOPED_TRACE(tag);
    Engine().formatTag = tag;
    EXPECT_FALSE(WriteScr("NEW.SCR"));
    EXPECT_FALSE(WriteScr("OLD.SCR"));
  }
  EXPECT_FALSE(fs::exists(drive->root / "NEW.SCR"));
  EXPECT_EQ(ReadHostFile(drive->root / "OLD.SCR"), old);
  EXPECT_EQ(FilesIn(drive->root), 1u);
}

struct WriterCase {
  const char* name;
  PictureWriter writer;
  const char* tag;  // the picture shown before the writer runs
  size_t size;
};
// clang-format off
const WriterCase kWriters[] = {
    {"WriteBmp16",     WriteBmp16,     "scr",   24694},
    {"WriteXpv",       WriteXpv,       "scr",   18432},
    {"SwapXpicLayout", SwapXpicLayout, "xpic",  18432},
    {"WriteScr",       WriteScr,       "bmp2c",  6144},
};
// clang-format on

TEST_F(Writers, FailuresLeaveNoFileBehindAndTheOldTargetIntact) {
  FillPicture(SixteenColours);
  const Bytes old = {'o', 'l', 'd'};
  const fs::path target = drive->root / "TARGET.OUT";
  for (const WriterCase& w : kWriters) {
    SCOPED_TRACE(w.name);
    Engine().formatTag = w.tag;
    EXPECT_FALSE(w.writer(""));
    EXPECT_FALSE(w.writer("NODIR\\X.OUT"));
    EXPECT_EQ(FilesIn(drive->root), 0u);
    // A short write at the start, inside and at the very end of the file.
    for (long after : {0L, static_cast<long>(w.size / 2), static_cast<long>(w.size - 1)}) {
      SCOPED_TRACE(after);
      drive->Write("TARGET.OUT", old);
      fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
      DosInjectWriteFailure(after);
      EXPECT_FALSE(w.writer("TARGET.OUT"));
      EXPECT_EQ(ReadHostFile(target), old);
      EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none)
          << "the target stays read-only";
      EXPECT_EQ(FilesIn(drive->root), 1u) << "no temporary file is left";
      fs::remove(target);
    }
  }
}

TEST_F(Writers, ReadOnlyOrMissingTargetIsWrittenWhole) {
  FillPicture(SixteenColours);
  const fs::path target = drive->root / "TARGET.OUT";
  for (const WriterCase& w : kWriters) {
    SCOPED_TRACE(w.name);
    Engine().formatTag = w.tag;
    ASSERT_TRUE(w.writer("TARGET.OUT"));
    EXPECT_EQ(fs::file_size(target), w.size);
    fs::resize_file(target, 10);
    fs::permissions(target, fs::perms::owner_read);
    ASSERT_TRUE(w.writer("TARGET.OUT"));
    EXPECT_EQ(fs::file_size(target), w.size);
    uint8_t attr = 0;
    ASSERT_EQ(DosGetAttr("TARGET.OUT", attr), kDosOk);
    EXPECT_EQ(attr & kAttrReadOnly, 0);
    EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(FilesIn(drive->root), 1u);
    fs::remove(target);
  }
}

}  // namespace
