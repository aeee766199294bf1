// The format code on bytes in memory: the screen geometry, the order in which
// the decoders hand out thirds and rows, how a screen file's bytes split into
// bitmap and attributes, and the BMP header tests on malformed headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bmp_fixture.h"
#include "formats/bmp.h"
#include "formats/picture_file.h"
#include "formats/pixel_blocks.h"
#include "formats/scr.h"
#include "formats/screen_geometry.h"
#include "formats/xpic.h"

namespace {

TEST(ScreenGeometry, RowOffsetsInScreenOrderAndTheirInverse) {
  // clang-format off
  const std::pair<int, size_t> cases[] = {
      {0, 0}, {1, 256}, {7, 1792}, {8, 32}, {9, 288}, {63, 2016}, {64, 2048}, {191, 6112},
  };
  // clang-format on
  for (const auto& [y, offset] : cases) EXPECT_EQ(ScreenRowOffset(y), offset) << y;
  for (int y = 0; y < 192; ++y) {
    const size_t within = ScreenRowOffset(y) % kThirdBytes;
    for (size_t j : {size_t{0}, size_t{31}}) {
      EXPECT_EQ(RowInThird(within + j, true), y % 64) << y;
      EXPECT_EQ(RowInThird(32 * static_cast<size_t>(y % 64) + j, false), y % 64) << y;
    }
  }
}

TEST(PixelBlocks, LaneArithmeticKeepsEachByteApart) {
  // Lanes 0-7 from the lowest byte up; values chosen to carry or borrow
  // into a neighbour if the lanes were not kept apart.
  const uint64_t x = 0xFF80017F00FE8001ull;
  EXPECT_EQ(NonZeroLanes(x), 0x0101010100010101ull);
  EXPECT_EQ(AddLanes(x, Lanes(0x81)), 0x80018200817F0182ull);
  EXPECT_EQ(SelectLanes(0x0100000101000001ull, 0x7F, 0x70), 0x7F70707F7F70707Full);
  std::array<uint64_t, 8> m;
  for (size_t l = 0; l < 8; ++l)
    m[l] = 0x0706050403020100ull + Lanes(static_cast<uint8_t>(0x10 * l));
  TransposeBytes(m);
  for (size_t c = 0; c < 8; ++c)
    EXPECT_EQ(m[c], 0x7060504030201000ull + Lanes(static_cast<uint8_t>(c))) << c;
  // Column m of a block: bit 7 - m of every line.
  EXPECT_EQ(BlockColumn(0x80FF000180000001ull, 0), 0x0101000001000000ull);
  EXPECT_EQ(BlockColumn(0x80FF000180000001ull, 7), 0x0001000100000001ull);
}

// What the decoders reported, in order: -1 - t for the start of third t, the
// row number for a finished row.
std::vector<int> events;
Bytes lastCodes;
void RecordThird(int third) {
  events.push_back(-1 - third);
}
void RecordRow(const void*, int y, std::span<const uint8_t, kPictureWidth> codes) {
  events.push_back(y);
  lastCodes.assign(codes.begin(), codes.end());
}

TEST(DecodeScr, ThirdsAndRowsComeInFileOrderWithTheirScreenCodes) {
  std::array<uint8_t, kScrBitmapSize> bitmap;
  for (size_t i = 0; i < bitmap.size(); ++i) bitmap[i] = static_cast<uint8_t>(i * 7);
  std::array<uint8_t, kScrAttrBytes> attrs;
  attrs.fill(0xEA);  // FLASH, bright, paper 5, ink 2: ink 0xDA, paper 0xAD on screen
  std::vector<uint8_t> picture(kPictureBytes);
  events.clear();
  DecodeScr(bitmap, attrs, {}, std::span<uint8_t, kPictureBytes>(picture),
            {&RecordThird, &RecordRow, nullptr});
  std::vector<int> want;
  for (int t = 0; t < 3; ++t) {
    want.push_back(-1 - t);
    for (int line = 0; line < 8; ++line)
      for (int cellRow = 0; cellRow < 8; ++cellRow) want.push_back(64 * t + 8 * cellRow + line);
  }
  EXPECT_EQ(events, want);
  // The last row handed out is 191, from bytes 6112-6143.
  ASSERT_EQ(lastCodes.size(), 256u);
  for (int x = 0; x < 256; ++x) {
    const bool ink = (bitmap[6112 + x / 8] << (x % 8)) & 0x80;
    ASSERT_EQ(lastCodes[x], ink ? 0xDA : 0xAD) << x;
    ASSERT_EQ(picture[x * 192 + 191], ink ? 0x7C : 0x7B) << x;
  }
}

TEST(DecodeXpicPlanes, EachThirdStartsBeforeItsRowsAreDecoded) {
  const std::vector<uint8_t> planes(kPlanesBytes, 0xFF);  // white everywhere
  static std::vector<uint8_t> picture;
  picture.assign(kPictureBytes, 0);
  events.clear();
  auto check = [](int third) {
    events.push_back(-1 - third);
    // Rows of earlier thirds are decoded, this third's are not yet.
    if (third > 0) {
      EXPECT_EQ(picture[64 * third - 1], 0x77) << third;
    }
    EXPECT_EQ(picture[64 * third], 0) << third;
  };
  for (bool screenOrder : {true, false}) {
    picture.assign(kPictureBytes, 0);
    DecodeXpicPlanes(std::span<const uint8_t, kPlanesBytes>(planes), screenOrder, false,
                     std::span<uint8_t, kPictureBytes>(picture), {.thirdStart = +check});
    EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](uint8_t c) { return c == 0x77; }));
  }
  EXPECT_EQ(events, (std::vector<int>{-1, -2, -3, -1, -2, -3}));
}

TEST(SplitScrBytes, BytesFillBitmapThenAttributesAndTheRestKeepsDefaults) {
  // clang-format off
  const struct { size_t size, bitmapBytes, attrBytes; } cases[] = {
      {0,    0,    0},
      {3000, 3000, 0},
      {6144, 6144, 0},
      {6500, 6144, 356},
      {6912, 6144, 768},
      {9000, 6144, 768},  // bytes beyond the screen are ignored
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const Bytes data(c.size, 0x5A);
    std::array<uint8_t, kScrBitmapSize> bitmap;
    std::array<uint8_t, kScrAttrBytes> attrs;
    bitmap.fill(0xEE);
    attrs.fill(0xEE);
    SplitScrBytes(data, bitmap, attrs);
    for (size_t i = 0; i < bitmap.size(); ++i)
      ASSERT_EQ(bitmap[i], i < c.bitmapBytes ? 0x5A : 0) << i;
    for (size_t i = 0; i < attrs.size(); ++i)
      ASSERT_EQ(attrs[i], i < c.attrBytes ? 0x5A : 0x38) << i;
  }
}

TEST(PictureDataOffset, EachReaderSkipsTheHobetaHeaderOfItsOwnSizes) {
  // clang-format off
  const struct { const char* reader; const PictureFileRule& rule; uint32_t size, offset; } cases[] = {
      {"scr",  kScrFileRule,  6144,  0}, {"scr",  kScrFileRule,  6912,  0},
      {"scr",  kScrFileRule,  6161,  17}, {"scr",  kScrFileRule,  6929,  17},
      {"scr",  kScrFileRule,  3000,  17},  // any other size: the reader takes a header
      {"xpic", kXpicFileRule, 18432, 0}, {"xpic", kXpicFileRule, 18449, 17},
      {"bmp",  kBmpFileRule,  6206,  0}, {"bmp",  kBmpFileRule,  24694, 0},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(PictureDataOffset(c.rule, c.size), c.offset) << c.reader << " " << c.size;
}

uint8_t Pattern16(int x, int y) {
  return static_cast<uint8_t>((3 * x + 5 * y + x / 16) % 16);
}

Bytes WithSpec(void (*change)(BmpSpec&)) {
  BmpSpec spec;
  change(spec);
  return MakeBmp(spec, DistinctQuads(), Pattern16);
}

TEST(CheckBmpHeader, AcceptsTheTwoLayoutsWhateverTheOffsetField) {
  // clang-format off
  const struct { const char* what; Bytes data; int bits, quads; size_t rowBytes, pixelOffset; } cases[] = {
      {"16 colours",           WithSpec([](BmpSpec&) {}),                                       4, 16, 128, 118},
      {"offset field 999",     WithSpec([](BmpSpec& s) { s.pixelOffset = 999; }),               4, 16, 128, 118},
      {"2 colours",            WithSpec([](BmpSpec& s) { s.bitsPerPixel = 1; s.quadCount = 2; }), 1, 2,  32,  62},
      {"16-colour size, 1 bit", WithSpec([](BmpSpec& s) { s.bitsPerPixel = 1; s.padTo = 24694; }), 1, 16, 32, 118},
      {"2-colour size, 4 bits", [] { Bytes b = WithSpec([](BmpSpec& s) { s.quadCount = 2; });
                                    b.resize(6206); return b; }(),                              4, 2,  128, 62},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BmpLayout layout;
    ASSERT_TRUE(CheckBmpHeader(c.data, static_cast<uint32_t>(c.data.size()), layout));
    EXPECT_EQ(layout.bitsPerPixel, c.bits);
    EXPECT_EQ(layout.quadCount, c.quads);
    EXPECT_EQ(layout.rowBytes, c.rowBytes);
    EXPECT_EQ(layout.pixelOffset, c.pixelOffset);
  }
}

TEST(CheckBmpHeader, RejectsMalformedHeadersAndSizes) {
  Bytes random(kBmp16Size);
  uint32_t seed = 24694;
  for (uint8_t& b : random) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  Bytes truncated = WithSpec([](BmpSpec&) {});
  truncated.resize(24000);
  Bytes longer = WithSpec([](BmpSpec&) {});
  longer.push_back(0);
  // clang-format off
  const struct { const char* defect; Bytes data; } cases[] = {
      {"top-down height", WithSpec([](BmpSpec& s) { s.height = -192; })},
      {"width 255",       WithSpec([](BmpSpec& s) { s.width = 255; s.padTo = kBmp16Size; })},
      {"height 191",      WithSpec([](BmpSpec& s) { s.height = 191; })},
      {"RLE compression", WithSpec([](BmpSpec& s) { s.compression = 2; })},
      {"8 bits",          WithSpec([](BmpSpec& s) { s.bitsPerPixel = 8; })},
      {"0 bits",          WithSpec([](BmpSpec& s) { s.bitsPerPixel = 0; })},
      {"signature BA",    WithSpec([](BmpSpec& s) { s.signature[1] = 'A'; })},
      {"signature MB",    WithSpec([](BmpSpec& s) { s.signature[0] = 'M'; s.signature[1] = 'B'; })},
      {"random bytes",    random},
      {"empty",           {}},
      {"truncated",       truncated},
      {"one byte more",   longer},
  };
  // clang-format on
  for (const auto& c : cases) {
    BmpLayout layout;
    EXPECT_FALSE(CheckBmpHeader(c.data, static_cast<uint32_t>(c.data.size()), layout)) << c.defect;
  }
  // A size that passes but fewer bytes than the headers arrived.
  const Bytes valid = WithSpec([](BmpSpec&) {});
  BmpLayout layout;
  EXPECT_FALSE(CheckBmpHeader(std::span(valid).first(53), kBmp16Size, layout));
}

}  // namespace
