#include "sample_pictures.h"

#include <array>

#include "platform/font.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// Offset of the byte holding pixel row y, byte column j in Spectrum screen order.
int ScreenOffset(int y, int j) {
  return 2048 * (y / 64) + 256 * (y % 8) + 32 * ((y % 64) / 8) + j;
}

// A one-bit picture, row by row, 32 bytes per row.
struct Bitmap {
  std::array<uint8_t, 6144> rows{};
  void Set(int x, int y, bool ink) {
    uint8_t& b = rows[32 * y + x / 8];
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    b = ink ? (b | bit) : (b & ~bit);
  }
  bool Get(int x, int y) const { return rows[32 * y + x / 8] & (0x80 >> (x % 8)); }
};

void Text(Bitmap& bitmap, int cellColumn, int cellRow, const char* text) {
  for (int i = 0; text[i]; ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        bitmap.Set(8 * (cellColumn + i) + col, 8 * cellRow + row,
                   kFont8x8[static_cast<uint8_t>(text[i])][row] & (0x80 >> col));
}

// The test card: rows 0-7 colour bars (paper 0-7 in four-column blocks, ink the
// complementary colour on a diagonal hatch), rows 8-15 the same with BRIGHT,
// rows 16-19 FLASH cells, rows 20-23 lettering.
uint8_t Attribute(int row, int column) {
  const int block = column / 4;  // 0..7
  if (row < 16) {
    uint8_t attr = static_cast<uint8_t>((block << 3) | (7 - block));
    return row < 8 ? attr : static_cast<uint8_t>(attr | 0x40);
  }
  if (row < 20) {
    // FLASH: ink and paper from two different colours; every other block bright.
    uint8_t ink = static_cast<uint8_t>((block + 2) % 8), paper = static_cast<uint8_t>(block);
    uint8_t attr = static_cast<uint8_t>(0x80 | (paper << 3) | ink);
    return (block % 2) ? static_cast<uint8_t>(attr | 0x40) : attr;
  }
  // Lettering: bright white ink on blue, then yellow on black.
  return row < 22 ? 0x4F : 0x06;
}

Bitmap TestCardBitmap() {
  Bitmap b;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < kWidth; ++x) b.Set(x, y, (x + y) % 8 < 2);  // hatch over the bars
  for (int y = 128; y < 160; ++y)
    for (int x = 0; x < kWidth; ++x) b.Set(x, y, (x / 4 + y / 4) % 2);  // checks in the flash rows
  Text(b, 4, 20, "VELONYX  TEST CARD");
  Text(b, 2, 21, "ALL COLOURS + FLASH");
  Text(b, 6, 22, "ZX SPECTRUM SCREEN");
  Text(b, 11, 23, "6912 BYTES");
  return b;
}

// Colour index (bright 8, red 4, green 2, blue 1) of a test card pixel; the
// Spectrum colour number has green at 4 and red at 2.
int TestCardColourIndex(const Bitmap& b, int x, int y) {
  uint8_t attr = Attribute(y / 8, x / 8);
  int spectrum = b.Get(x, y) ? (attr & 7) : ((attr >> 3) & 7);
  return (spectrum & 1) | ((spectrum & 2) << 1) | ((spectrum & 4) >> 1);
}

Bytes Planes(bool spectrumOrder) {
  Bitmap b = TestCardBitmap();
  Bytes planes(3 * 6144, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int n = TestCardColourIndex(b, x, y);
      int offset = spectrumOrder ? ScreenOffset(y, x / 8) : 32 * y + x / 8;
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      if (n & 4) planes[offset] |= bit;             // plane 0: red
      if (n & 2) planes[6144 + offset] |= bit;      // plane 1: green
      if (n & 1) planes[2 * 6144 + offset] |= bit;  // plane 2: blue
    }
  return planes;
}

void Put16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// File and information headers of an uncompressed 256x192 BMP.
Bytes BmpHeaders(uint16_t bitsPerPixel, uint32_t colours) {
  const uint32_t rowBytes = kWidth * bitsPerPixel / 8;
  const uint32_t pixelOffset = 14 + 40 + 4 * colours;
  Bytes out;
  out.push_back('B');  // file header
  out.push_back('M');
  Put32(out, pixelOffset + rowBytes * kHeight);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);  // information header
  Put32(out, kWidth);
  Put32(out, kHeight);
  Put16(out, 1);
  Put16(out, bitsPerPixel);
  Put32(out, 0);  // no compression
  Put32(out, rowBytes * kHeight);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, colours);
  Put32(out, colours);
  return out;
}

void PutQuad(Bytes& out, uint8_t r, uint8_t g, uint8_t b) {
  out.insert(out.end(), {b, g, r, 0});
}

}  // namespace

uint8_t TestCardAttribute(int row, int column) {
  return Attribute(row, column);
}

Bytes TestCardScr() {
  Bitmap b = TestCardBitmap();
  Bytes scr(6912, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int j = 0; j < 32; ++j) scr[ScreenOffset(y, j)] = b.rows[32 * y + j];
  for (int row = 0; row < 24; ++row)
    for (int column = 0; column < 32; ++column)
      scr[6144 + 32 * row + column] = Attribute(row, column);
  return scr;
}

Bytes TestCardBitmapScr() {
  Bytes scr = TestCardScr();
  scr.resize(6144);
  return scr;
}

Bytes TestCardHobetaScr() {
  // Name (8), type 'C', start 16384, length 6912, a zero, 27 sectors, checksum.
  Bytes header = {'t', 'e', 's', 't', 'c', 'a', 'r', 'd', 'C'};
  Put16(header, 16384);
  Put16(header, 6912);
  header.push_back(0);
  header.push_back(27);
  uint16_t checksum = 0;
  for (int i = 0; i < 15; ++i) checksum = static_cast<uint16_t>(checksum + header[i] * 257 + i);
  Put16(header, checksum);
  Bytes scr = TestCardScr();
  header.insert(header.end(), scr.begin(), scr.end());
  return header;
}

Bytes TestCardXpc() {
  return Planes(true);
}
Bytes TestCardXpv() {
  return Planes(false);
}

Bytes SampleBmp2() {
  Bytes out = BmpHeaders(1, 2);
  PutQuad(out, 0, 0, 0);
  PutQuad(out, 255, 255, 255);
  Bitmap b;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int dx = x - 128, dy = y - 96;
      b.Set(x, y, (dx * dx + dy * dy) / 600 % 2 == 0);  // rings
    }
  Text(b, 8, 11, " 2 COLOUR BMP ");
  for (int y = kHeight - 1; y >= 0; --y)
    out.insert(out.end(), &b.rows[32 * y], &b.rows[32 * y] + 32);
  return out;
}

Bytes SampleBmp16() {
  Bytes out = BmpHeaders(4, 16);
  // A palette of its own: a warm-to-cold ramp no Spectrum colour matches.
  for (int i = 0; i < 16; ++i)
    PutQuad(out, static_cast<uint8_t>(255 - 12 * i), static_cast<uint8_t>(40 + 13 * i),
            static_cast<uint8_t>(16 * i + 8));
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; x += 2) {
      auto value = [&](int px) { return ((px / 16) + (y / 48) * 4) % 16; };
      out.push_back(static_cast<uint8_t>(value(x) << 4 | value(x + 1)));
    }
  return out;
}

uint8_t SampleLineAttribute(int y, int column, int frame) {
  // Paper across in blocks of four columns, ink down the lines, bright in
  // every other block, FLASH in the bottom third's first column block; the
  // second frame moves the ink on by one.
  const int paper = column / 4, ink = (y / 2 + 3 * frame) % 8;
  uint8_t attr = static_cast<uint8_t>(paper << 3 | (ink == paper ? (ink + 1) % 8 : ink));
  if ((column / 4) % 2) attr |= 0x40;
  if (y >= 128 && column < 4) attr |= 0x80;
  return attr;
}

uint8_t SampleBorderByte(int k) {
  return static_cast<uint8_t>((k % 8) | ((k / 8 + 3) % 8) << 3);
}

Bytes TestCardBorderByteScr() {
  Bytes scr = TestCardScr();
  scr.push_back(2);  // a red border
  return scr;
}

Bytes TestCardPlus3Dos() {
  Bytes out = {'P', 'L', 'U', 'S', '3', 'D', 'O', 'S', 0x1A, 1, 0};
  Put32(out, 128 + 6912);  // the whole file's length
  out.push_back(3);        // a BASIC header: code, 6912 bytes at 16384
  Put16(out, 6912);
  Put16(out, 16384);
  Put16(out, 32768);
  out.resize(127, 0);
  uint8_t sum = 0;
  for (uint8_t b : out) sum = static_cast<uint8_t>(sum + b);
  out.push_back(sum);
  const Bytes scr = TestCardScr();
  out.insert(out.end(), scr.begin(), scr.end());
  return out;
}

Bytes SampleUlaPlus() {
  Bytes out = TestCardScr();
  // Every green and red level, blue going round.
  for (int i = 0; i < 64; ++i) out.push_back(static_cast<uint8_t>(4 * i + (i / 16)));
  return out;
}

Bytes SampleGigascreen() {
  Bytes out = TestCardScr();
  Bytes second = TestCardScr();
  for (int i = 6144; i < 6912; ++i)
    second[i] = static_cast<uint8_t>((second[i] & 0xF8) | ((second[i] + 1) & 7));
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

Bytes SampleMultiArtist(uint8_t mode) {
  Bytes out(256, 0);
  out[0] = 'M';
  out[1] = 'G';
  out[2] = 'H';
  out[3] = 1;
  out[4] = mode;
  out[5] = 1;  // the frames' borders
  out[6] = 2;
  const Bytes scr = TestCardScr();
  out.insert(out.end(), scr.begin(), scr.begin() + 6144);
  for (int i = 0; i < 6144; ++i) out.push_back(static_cast<uint8_t>(~scr[i]));
  for (int frame = 0; frame < 2; ++frame) {
    if (mode == 1) {
      for (int y = 0; y < 192; ++y)
        for (int c = 8; c < 24; ++c) out.push_back(SampleLineAttribute(y, c, frame));
      for (int row = 0; row < 24; ++row)
        for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30, 31})
          out.push_back(SampleLineAttribute(8 * row, c, frame));
    } else {
      for (int y = 0; y < 192; y += mode)
        for (int c = 0; c < 32; ++c) out.push_back(SampleLineAttribute(y, c, frame));
    }
  }
  return out;
}

Bytes SampleMulticolour(int cellHeight) {
  Bytes out = TestCardBitmapScr();
  for (int y = 0; y < 192; y += cellHeight)
    for (int c = 0; c < 32; ++c) out.push_back(SampleLineAttribute(y, c));
  return out;
}

Bytes SampleTimexHiColour() {
  Bytes out = TestCardBitmapScr();
  out.resize(12288, 0);
  for (int y = 0; y < 192; ++y)
    for (int c = 0; c < 32; ++c) out[6144 + ScreenOffset(y, c)] = SampleLineAttribute(y, c);
  return out;
}

Bytes SampleTimexHiRes() {
  Bitmap left, right;
  Text(left, 0, 2, "TIMEX 512 X 192   EVEN COLUMNS");
  Text(right, 0, 3, "ODD COLUMNS  HI-RES SCREEN");
  for (int y = 64; y < 192; ++y)
    for (int x = 0; x < kWidth; ++x) {
      left.Set(x, y, (x + y) % 3 == 0);
      right.Set(x, y, (x / 2 + y / 2) % 2 == 0);
    }
  Bytes out(12289, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int j = 0; j < 32; ++j) {
      out[ScreenOffset(y, j)] = left.rows[32 * y + j];
      out[6144 + ScreenOffset(y, j)] = right.rows[32 * y + j];
    }
  out[12288] = 1 << 3;  // blue ink on yellow paper
  return out;
}

Bytes SampleBorderScreen(bool bmc4) {
  Bytes out = TestCardBitmapScr();
  for (int half = 0; half < (bmc4 ? 2 : 1); ++half)
    for (int row = 0; row < 24; ++row)
      for (int c = 0; c < 32; ++c) {
        uint8_t attr = TestCardAttribute(row, c);
        // The bottom halves of a BMC4 cell in the complementary colours.
        if (half) attr = static_cast<uint8_t>((attr & 0xC0) | (~attr & 0x3F));
        out.push_back(attr);
      }
  for (int k = 0; k < 4224; ++k) out.push_back(SampleBorderByte(k));
  return out;
}

Bytes TestCardAttributesOnly() {
  Bytes out;
  for (int row = 0; row < 24; ++row)
    for (int c = 0; c < 32; ++c) out.push_back(TestCardAttribute(row, c));
  return out;
}

std::vector<SampleFile> AllSamples() {
  return {
      {"testcard.scr", TestCardScr()},     {"bitmap.scr", TestCardBitmapScr()},
      {"hobeta.scr", TestCardHobetaScr()}, {"testcard.xpc", TestCardXpc()},
      {"testcard.xpv", TestCardXpv()},     {"mono.bmp", SampleBmp2()},
      {"colour16.bmp", SampleBmp16()},
      {"border.scr", TestCardBorderByteScr()},   {"plus3dos.scr", TestCardPlus3Dos()},
      {"ulaplus.scr", SampleUlaPlus()},          {"giga.img", SampleGigascreen()},
      {"multi1.mg1", SampleMultiArtist(1)},      {"multi2.mg2", SampleMultiArtist(2)},
      {"multi4.mg4", SampleMultiArtist(4)},      {"multi8.mg8", SampleMultiArtist(8)},
      {"multi.mlt", SampleMulticolour(1)},       {"multi.ifl", SampleMulticolour(2)},
      {"hicolour.scr", SampleTimexHiColour()},   {"hires.scr", SampleTimexHiRes()},
      {"border.bsc", SampleBorderScreen(false)}, {"border.bmc4", SampleBorderScreen(true)},
      {"attrs.atr", TestCardAttributesOnly()},   {"attrs.53c", TestCardAttributesOnly()},
      {"tricolour.3", TestCardXpc()},
  };
}
