// Decoding and encoding the 256x192 bitmaps over bytes in memory: the header
// tests and rows of the 2- and 16-colour files read, the headers and rows of
// the 16-colour file written.
#include "formats/bmp.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cassert>

#include "formats/pixel_blocks.h"

namespace {

uint16_t U16At(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t U32At(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// clang-format off
// Header fields the reader tests (offsets in the file).
constexpr size_t kSignatureAt     = 0;
constexpr size_t kWidthAt         = 18;
constexpr size_t kHeightAt        = 22;
constexpr size_t kBitsPerPixelAt  = 28;
constexpr size_t kCompressionAt   = 30;
// clang-format on

void PutU16(std::span<uint8_t> b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::span<uint8_t> b, size_t at, uint32_t v) {
  for (size_t k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

bool CheckBmpHeader(std::span<const uint8_t> file, uint32_t fileSize, BmpLayout& layout) {
  if (fileSize != kBmp16Size && fileSize != kBmp2Size) return false;
  if (file.size() < kBmpHeadersBytes) return false;
  if (file[kSignatureAt] != 'B' || file[kSignatureAt + 1] != 'M') return false;
  const uint16_t bits = U16At(file, kBitsPerPixelAt);
  if (U32At(file, kCompressionAt) != 0 || (bits != 4 && bits != 1)) return false;
  // Height 192 exactly: a top-down file (-192) is not taken.
  if (U32At(file, kWidthAt) != kPictureWidth || U32At(file, kHeightAt) != kPictureHeight)
    return false;
  layout.bitsPerPixel = bits;
  layout.quadCount = fileSize == kBmp16Size ? kBmp16Colours : kBmp2Colours;
  // The width rounded up to a multiple of 4 pixels, over the pixels per byte.
  const int pixelsPerByte = 8 / bits;
  layout.rowBytes = static_cast<size_t>((kPictureWidth + 3) / 4 * 4 / pixelsPerByte);
  // The offset field of the file header is not trusted: rows follow the palette.
  layout.pixelOffset = kBmpHeadersBytes + kBmpQuadBytes * layout.quadCount;
  return true;
}

void DecodeBmpRows(std::span<const uint8_t> file, const BmpLayout& layout,
                   std::span<uint8_t, kPictureBytes> picture) {
  assert((layout.bitsPerPixel == 4
              ? layout.rowBytes == kBmp16RowBytes
              : layout.bitsPerPixel == 1 && layout.rowBytes == kBmp2RowBytes) &&
         "a layout the header tests made");
  // The rows straight from the file when it holds them all, else a copy of
  // what it holds followed by zeros.
  const size_t rowsBytes = layout.rowBytes * kPictureHeight;
  std::array<uint8_t, kBmp16PixelBytes> padded;
  const uint8_t* rows = padded.data();
  if (layout.pixelOffset <= file.size() && file.size() - layout.pixelOffset >= rowsBytes) {
    rows = file.data() + layout.pixelOffset;
  } else {
    padded.fill(0);
    if (layout.pixelOffset < file.size())
      std::copy(file.begin() + static_cast<std::ptrdiff_t>(layout.pixelOffset), file.end(),
                padded.begin());
  }
  uint8_t* const buffer = picture.data();
  // Eight picture rows by eight row bytes at a time; the file keeps the
  // bottom row first, so the words are taken from the last of the eight rows
  // up. After the transpose lines[c] holds row byte i0 + c of the eight rows.
  for (size_t y0 = 0; y0 < kPictureHeight; y0 += 8)
    for (size_t i0 = 0; i0 < layout.rowBytes; i0 += 8) {
      const uint8_t* const bottom = rows + (kPictureHeight - 1 - y0) * layout.rowBytes + i0;
      std::array<uint64_t, 8> lines;
      for (size_t l = 0; l < 8; ++l) lines[l] = LoadLanes(bottom - l * layout.rowBytes);
      TransposeBytes(lines);
      for (size_t c = 0; c < 8; ++c) {
        const size_t i = i0 + c;
        uint8_t* const top = buffer + y0;
        if (layout.bitsPerPixel == 4) {
          // The left pixel of a byte in its high nibble.
          StoreLanes(top + 2 * i * kPictureHeight,
                     (lines[c] >> 4 & Lanes(0x0F)) + Lanes(kBaseCode));
          StoreLanes(top + (2 * i + 1) * kPictureHeight,
                     (lines[c] & Lanes(0x0F)) + Lanes(kBaseCode));
        } else {
          for (int m = 0; m < 8; ++m)
            StoreLanes(top + (8 * i + static_cast<size_t>(m)) * kPictureHeight,
                       SelectLanes(BlockColumn(lines[c], m), 0x7F, kBaseCode));
        }
      }
    }
}

void EncodeBmp16Headers(std::span<const uint8_t, kBmp16QuadsBytes> quads,
                        std::span<uint8_t, kBmp16PixelOffset> out) {
  std::fill(out.begin(), out.end(), 0);
  // File header: signature, file size, two reserved words, offset of the rows.
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, kBmp16Size);
  PutU16(out, 6, 0);
  PutU16(out, 8, 0);
  PutU32(out, 10, kBmp16PixelOffset);
  // Information header: its size, the picture's size, one plane of 4 bits.
  PutU32(out, 14, 40);
  PutU32(out, 18, kPictureWidth);
  PutU32(out, 22, kPictureHeight);  // positive: bottom row first
  PutU16(out, 26, 1);
  PutU16(out, 28, 4);
  // No compression, the rows' size, no resolution, all 16 colours used.
  PutU32(out, 30, 0);
  PutU32(out, 34, kBmp16PixelBytes);
  PutU32(out, 38, 0);
  PutU32(out, 42, 0);
  PutU32(out, 46, kBmp16Colours);
  PutU32(out, 50, kBmp16Colours);
  // Palette: 16 quads of blue, green, red, reserved.
  std::copy(quads.begin(), quads.end(), out.begin() + kBmpHeadersBytes);
}

namespace {

#if defined(__SSE2__)
// Sixteen rows by eight row bytes at a time in 16-byte registers: one load
// takes sixteen rows of a column, and after the transpose each register
// holds two rows' eight bytes. The same bytes as the portable loop below,
// in a third of the time.
void EncodeBmp16Pixels(const uint8_t* picture, uint8_t* pixels) {
  const __m128i low = _mm_set1_epi8(0x0F);
  const __m128i base = _mm_set1_epi8(static_cast<char>(kBaseCode));
  for (size_t y0 = 0; y0 < kPictureHeight; y0 += 16)
    for (size_t k0 = 0; k0 < kBmp16RowBytes; k0 += 8) {
      // b[c]: row byte k0 + c of rows y0..y0+15.
      __m128i b[8];
      for (size_t c = 0; c < 8; ++c) {
        const size_t k = k0 + c;
        const __m128i left = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(&picture[2 * k * kPictureHeight + y0]));
        const __m128i right = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(&picture[(2 * k + 1) * kPictureHeight + y0]));
        b[c] = _mm_add_epi8(_mm_slli_epi16(_mm_and_si128(left, low), 4), _mm_sub_epi8(right, base));
      }
      // Bytes, then pairs, then quads interleaved: t[j] ends holding rows
      // 2j' and 2j'+1 (low and high half) for the order worked out below.
      const __m128i p0 = _mm_unpacklo_epi8(b[0], b[1]), p1 = _mm_unpackhi_epi8(b[0], b[1]);
      const __m128i p2 = _mm_unpacklo_epi8(b[2], b[3]), p3 = _mm_unpackhi_epi8(b[2], b[3]);
      const __m128i p4 = _mm_unpacklo_epi8(b[4], b[5]), p5 = _mm_unpackhi_epi8(b[4], b[5]);
      const __m128i p6 = _mm_unpacklo_epi8(b[6], b[7]), p7 = _mm_unpackhi_epi8(b[6], b[7]);
      // p0: rows 0-7 as (c0,c1) pairs; p1: rows 8-15.
      const __m128i q0 = _mm_unpacklo_epi16(p0, p2), q1 = _mm_unpackhi_epi16(p0, p2);
      const __m128i q2 = _mm_unpacklo_epi16(p1, p3), q3 = _mm_unpackhi_epi16(p1, p3);
      const __m128i q4 = _mm_unpacklo_epi16(p4, p6), q5 = _mm_unpackhi_epi16(p4, p6);
      const __m128i q6 = _mm_unpacklo_epi16(p5, p7), q7 = _mm_unpackhi_epi16(p5, p7);
      // q0: rows 0-3 as c0..c3 quads; q1: rows 4-7; q2: rows 8-11; q3: 12-15.
      const __m128i rows[8] = {
          _mm_unpacklo_epi32(q0, q4), _mm_unpackhi_epi32(q0, q4),  // rows 0,1 | 2,3
          _mm_unpacklo_epi32(q1, q5), _mm_unpackhi_epi32(q1, q5),  // rows 4,5 | 6,7
          _mm_unpacklo_epi32(q2, q6), _mm_unpackhi_epi32(q2, q6),  // rows 8,9 | 10,11
          _mm_unpacklo_epi32(q3, q7), _mm_unpackhi_epi32(q3, q7),  // rows 12,13 | 14,15
      };
      for (size_t j = 0; j < 8; ++j) {
        const size_t y = y0 + 2 * j;
        uint8_t* const first = pixels + (kPictureHeight - 1 - y) * kBmp16RowBytes + k0;
        uint8_t* const second = first - kBmp16RowBytes;  // row y + 1, one row before in the file
        _mm_storel_epi64(reinterpret_cast<__m128i*>(first), rows[j]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(second), _mm_unpackhi_epi64(rows[j], rows[j]));
      }
    }
}
#else
// Byte k of a row is 16 * (left code - 0x70) + (right code - 0x70), in 8
// bits. Eight rows by eight row bytes at a time: bytes[c] holds row byte
// k0 + c of the eight rows, and after the transpose bytes[l] holds row
// y0 + l's bytes k0..k0+7; the bottom row comes first in the file.
void EncodeBmp16Pixels(const uint8_t* picture, uint8_t* pixels) {
  for (size_t y0 = 0; y0 < kPictureHeight; y0 += 8)
    for (size_t k0 = 0; k0 < kBmp16RowBytes; k0 += 8) {
      std::array<uint64_t, 8> bytes;
      for (size_t c = 0; c < 8; ++c) {
        const size_t k = k0 + c;
        const uint64_t left = LoadLanes(&picture[2 * k * kPictureHeight + y0]);
        const uint64_t right = LoadLanes(&picture[(2 * k + 1) * kPictureHeight + y0]);
        bytes[c] = AddLanes(AddLanes((left & Lanes(0x0F)) << 4, right), Lanes(0x100 - kBaseCode));
      }
      TransposeBytes(bytes);
      for (size_t l = 0; l < 8; ++l)
        StoreLanes(pixels + (kPictureHeight - 1 - (y0 + l)) * kBmp16RowBytes + k0, bytes[l]);
    }
}
#endif

}  // namespace

// Byte k of a row is 16 * (left code - 0x70) + (right code - 0x70), in 8
// bits; the bottom row comes first in the file.
void EncodeBmp16(std::span<const uint8_t, kPictureBytes> picture,
                 std::span<const uint8_t, kBmp16QuadsBytes> quads,
                 std::span<uint8_t, kBmp16Size> file) {
  EncodeBmp16Headers(quads, file.first<kBmp16PixelOffset>());
  EncodeBmp16Pixels(picture.data(), file.data() + kBmp16PixelOffset);
}

void QuadsFromPalette(std::span<const uint8_t, kPaletteBytes> palette, uint8_t firstEntry,
                      std::span<uint8_t, kBmp16QuadsBytes> quads) {
  assert(firstEntry + kBmp16Colours <= kPaletteEntries && "16 entries of the palette");
  for (size_t i = 0; i < kBmp16Colours; ++i) {
    const uint8_t* entry = &palette[3 * (firstEntry + i)];
    uint8_t* q = &quads[kBmpQuadBytes * i];
    q[0] = static_cast<uint8_t>(entry[2] * 4);  // blue
    q[1] = static_cast<uint8_t>(entry[1] * 4);  // green
    q[2] = static_cast<uint8_t>(entry[0] * 4);  // red
    q[3] = 0;
  }
}
