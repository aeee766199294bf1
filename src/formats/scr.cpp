// Decoding and encoding Spectrum screens over bytes in memory.
#include "formats/scr.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>

#include "formats/pixel_blocks.h"

CellColours ColoursOf(uint8_t ink, uint8_t paper, bool flashCell, uint8_t flashMode) {
  CellColours c{{ColourMap[paper], ColourMap[ink]}, {ColourMap[paper], ColourMap[ink]}};
  if (flashCell) {
    // Flash codes name both colours of the cell, so the palette alone can
    // exchange them; column (low nibble) is the colour shown before a swap.
    const uint8_t i = ink & 7, p = paper & 7, b = ink >= 8 ? 8 : 0;
    c.code[1] = static_cast<uint8_t>(kFlashCode + 16 * p + b + i);
    c.code[0] = static_cast<uint8_t>(kFlashCode + 16 * i + b + p);
    // 128-colour mode shows only the ink of FLASH cells (a black-on-black
    // cell, code 0x80 exactly, is the one exception).
    if (flashMode == 2 && c.code[0] > kFlashCode) c.code[0] = 0;
  }
  return c;
}

CellColours AttributeCell(uint8_t attr, const ScrDecodeOptions& options, bool blinks) {
  if (!options.attr) return options.inverse ? ColoursOf(7, 0, false, 0) : ColoursOf(0, 7, false, 0);
  // FLASH comes from the attribute; the colours without it, so that paper
  // (attribute div 8) stays within 0-15.
  const uint8_t plain = attr & static_cast<uint8_t>(~kScrFlashBit);
  uint8_t ink = plain > 63 ? (plain & 7) + 8 : plain & 7;
  uint8_t paper = plain / 8;
  if (options.inverse) {
    ink = ComplementColour(ink);
    paper = ComplementColour(paper);
  }
  return ColoursOf(ink, paper, blinks && (attr & kScrFlashBit) != 0, options.flashMode);
}

void SplitScrBytes(std::span<const uint8_t> data, std::span<uint8_t, kScrBitmapSize> bitmap,
                   std::span<uint8_t, kScrAttrBytes> attrs) {
  std::fill(bitmap.begin(), bitmap.end(), 0);
  std::fill(attrs.begin(), attrs.end(), kScrNoAttrs);
  const size_t bitmapBytes = std::min(data.size(), bitmap.size());
  std::copy_n(data.begin(), bitmapBytes, bitmap.begin());
  const std::span<const uint8_t> rest = data.subspan(bitmapBytes);
  std::copy_n(rest.begin(), std::min(rest.size(), attrs.size()), attrs.begin());
}

namespace {

// One cell's eight lines of pixels (line l in lane l of `lines`), stored as
// its eight columns of eight codes in the picture buffer from `top` on, and
// as its eight rows of eight codes for the drawing from `row` on (rows a
// whole picture width apart).
#if defined(__SSE2__)
// Two columns or two rows a register: a lane holds its pixel's bit alone,
// and the comparison makes it the mask that picks ink or paper.
void StoreCellColumns(uint64_t lines, const CellColours& cell, uint8_t* top) {
  const __m128i v = _mm_set1_epi64x(static_cast<long long>(lines));
  const __m128i ink = _mm_set1_epi8(static_cast<char>(cell.base[1]));
  const __m128i paper = _mm_set1_epi8(static_cast<char>(cell.base[0]));
  for (int m = 0; m < 8; m += 2) {
    const __m128i bit =
        _mm_set_epi64x(static_cast<long long>(Lanes(static_cast<uint8_t>(0x40 >> m))),
                       static_cast<long long>(Lanes(static_cast<uint8_t>(0x80 >> m))));
    const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(v, bit), bit);
    const __m128i codes = _mm_or_si128(_mm_and_si128(set, ink), _mm_andnot_si128(set, paper));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(top + m * kPictureHeight), codes);
    _mm_storeh_pd(reinterpret_cast<double*>(top + (m + 1) * kPictureHeight),
                  _mm_castsi128_pd(codes));
  }
}

void StoreCellRows(uint64_t lines, const CellColours& cell, uint8_t* row) {
  const __m128i ink = _mm_set1_epi8(static_cast<char>(cell.code[1]));
  const __m128i paper = _mm_set1_epi8(static_cast<char>(cell.code[0]));
  const __m128i bits = _mm_set1_epi64x(static_cast<long long>(0x0102040810204080ull));
  // Each line's byte in all eight lanes of its half: lines 0-1, 2-3, 4-5, 6-7.
  const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(lines));
  const __m128i pairs = _mm_unpacklo_epi8(bytes, bytes);
  const __m128i low = _mm_unpacklo_epi16(pairs, pairs), high = _mm_unpackhi_epi16(pairs, pairs);
  const __m128i spread[4] = {_mm_unpacklo_epi32(low, low), _mm_unpackhi_epi32(low, low),
                             _mm_unpacklo_epi32(high, high), _mm_unpackhi_epi32(high, high)};
  for (size_t p = 0; p < 4; ++p) {
    const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(spread[p], bits), bits);
    const __m128i codes = _mm_or_si128(_mm_and_si128(set, ink), _mm_andnot_si128(set, paper));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(row + 2 * p * kPictureWidth), codes);
    _mm_storeh_pd(reinterpret_cast<double*>(row + (2 * p + 1) * kPictureWidth),
                  _mm_castsi128_pd(codes));
  }
}
#else
void StoreCellColumns(uint64_t lines, const CellColours& cell, uint8_t* top) {
  for (int m = 0; m < 8; ++m)
    StoreLanes(top + m * kPictureHeight,
               SelectLanes(BlockColumn(lines, m), cell.base[1], cell.base[0]));
}

void StoreCellRows(uint64_t lines, const CellColours& cell, uint8_t* row) {
  for (size_t l = 0; l < 8; ++l)
    StoreLanes(row + l * kPictureWidth,
               SelectLanes(kPixelLanes[lines >> (8 * l) & 0xFF], cell.code[1], cell.code[0]));
}
#endif

}  // namespace

void DecodeScr(std::span<const uint8_t, kScrBitmapSize> bitmap,
               std::span<const uint8_t, kScrAttrBytes> fileAttrs, const ScrDecodeOptions& options,
               std::span<uint8_t, kPictureBytes> picture, const DecodeSteps& steps) {
  uint8_t* const buffer = picture.data();
  // The screen codes of the rows of one third, handed out once it is decoded.
  std::array<std::array<uint8_t, kPictureWidth>, kRowsPerThird> rowCodes;
  // With Attr off every cell has the same fixed colours. With it on, each
  // attribute's colours are worked out once, the first time a cell has it.
  CellColours cell = AttributeCell(0, options);
  std::array<CellColours, 256> coloursOf;
  std::array<bool, 256> known{};

  for (int t = 0; t < kThirds; ++t) {
    if (steps.thirdStart) steps.thirdStart(t);
    const uint8_t* const third = bitmap.data() + kThirdBytes * static_cast<size_t>(t);
    // Eight cells of a character row at a time: after the transpose
    // lines[c] holds the eight bytes (one per pixel line) of cell j0 + c.
    for (size_t cellRow = 0; cellRow < 8; ++cellRow)
      for (size_t j0 = 0; j0 < kPlaneRowBytes; j0 += 8) {
        std::array<uint64_t, 8> lines =
            LoadLines(third + kPlaneRowBytes * cellRow + j0, kCellLineBytes);
        TransposeBytes(lines);
        for (size_t c = 0; c < 8; ++c) {
          const size_t column = j0 + c;
          const size_t a = (8 * static_cast<size_t>(t) + cellRow) * kPlaneRowBytes + column;
          if (options.attr) {
            const uint8_t attr = fileAttrs[a];
            if (!known[attr]) {
              coloursOf[attr] = AttributeCell(attr, options);
              known[attr] = true;
            }
            cell = coloursOf[attr];
          }
          StoreCellColumns(lines[c], cell,
                           buffer + 8 * column * kPictureHeight + kRowsPerThird * t + 8 * cellRow);
          if (steps.rowDone) StoreCellRows(lines[c], cell, &rowCodes[8 * cellRow][8 * column]);
        }
      }
    // The rows in the order their bytes lie in the file: pixel line 0 of the
    // eight character rows, then line 1, and so on.
    if (steps.rowDone)
      for (int line = 0; line < 8; ++line)
        for (int cellRow = 0; cellRow < 8; ++cellRow) {
          const int row = 8 * cellRow + line;
          steps.rowDone(steps.context, kRowsPerThird * t + row, rowCodes[static_cast<size_t>(row)]);
        }
  }
}

void EncodeScrBitmap(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kScrBitmapSize> bitmap) {
  // Eight rows by eight byte columns at a time, as the XPV planes are built.
  for (size_t y0 = 0; y0 < kPictureHeight; y0 += 8)
    for (size_t j0 = 0; j0 < kPlaneRowBytes; j0 += 8) {
      std::array<uint64_t, 8> lines{};
      for (size_t c = 0; c < 8; ++c)
        for (int m = 0; m < 8; ++m) {
          const uint64_t codes = LoadLanes(&picture[(8 * (j0 + c) + m) * kPictureHeight + y0]);
          lines[c] |= ColumnIntoLines(NonZeroLanes(codes ^ Lanes(0x7F)), m);  // all but white
        }
      TransposeBytes(lines);
      for (size_t l = 0; l < 8; ++l)
        StoreLanes(&bitmap[ScreenRowOffset(static_cast<int>(y0 + l)) + j0], lines[l]);
    }
}
