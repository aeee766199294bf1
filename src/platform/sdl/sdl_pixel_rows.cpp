#include "platform/sdl/sdl_pixel_rows.h"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/cpu_features.h"

void SplitColours(const std::array<uint32_t, 256>& colours, ColourPlanes& planes) {
  for (int i = 0; i < 256; ++i)
    for (int plane = 0; plane < 4; ++plane)
      planes.bytes[plane][i] = static_cast<uint8_t>(colours[i] >> (8 * plane));
}

namespace {

void ConvertRowPlain(const uint8_t* from, uint32_t* to, int count,
                     const std::array<uint32_t, 256>& colours, const ColourPlanes&) {
  for (int x = 0; x < count; ++x) to[x] = colours[from[x]];
}

bool Always() {
  return true;
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels whose entries share their high four bits (the Spectrum's
// sixteen colours, the text of the panels) are looked up with one shuffle a
// byte plane, those of two or three such groups with one a group and plane;
// others one by one. (Stores that bypass the cache measured no better: the
// server reads the pixels right after, and then from memory.)
__attribute__((target("ssse3"))) void ConvertRowSsse3(const uint8_t* from, uint32_t* to, int count,
                                                      const std::array<uint32_t, 256>& colours,
                                                      const ColourPlanes& planes) {
  int x = 0;
  for (; x < count && reinterpret_cast<uintptr_t>(to + x) % 16 != 0; ++x) to[x] = colours[from[x]];
  const __m128i high = _mm_set1_epi8(static_cast<char>(0xF0));
  for (; x + 16 <= count; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
    // The low four bits index a group's table (a shuffle gives zero for an
    // index with its top bit set); a FLASH cell's two entries lie in two
    // groups, so up to three groups are looked up and their lanes merged.
    const __m128i index = _mm_andnot_si128(high, v);
    const __m128i groupOf = _mm_and_si128(v, high);
    __m128i plane[4] = {};
    int left = 0xFFFF;
    for (int groups = 0; left != 0 && groups < 3; ++groups) {
      const int group = from[x + std::countr_zero(static_cast<unsigned>(left))] >> 4;
      const __m128i in = _mm_cmpeq_epi8(groupOf, _mm_set1_epi8(static_cast<char>(group << 4)));
      left &= ~_mm_movemask_epi8(in);
#pragma GCC unroll 4
      for (int p = 0; p < 4; ++p) {
        const __m128i table =
            _mm_load_si128(reinterpret_cast<const __m128i*>(planes.bytes[p] + 16 * group));
        plane[p] = _mm_or_si128(plane[p], _mm_and_si128(in, _mm_shuffle_epi8(table, index)));
      }
    }
    if (left != 0) {
      for (int k = 0; k < 16; ++k) to[x + k] = colours[from[x + k]];
      continue;
    }
    // Blue and green, red and top byte side by side, then those pairs.
    const __m128i low = _mm_unpacklo_epi8(plane[0], plane[1]);
    const __m128i lowTop = _mm_unpacklo_epi8(plane[2], plane[3]);
    const __m128i hi = _mm_unpackhi_epi8(plane[0], plane[1]);
    const __m128i hiTop = _mm_unpackhi_epi8(plane[2], plane[3]);
    auto* out = reinterpret_cast<__m128i*>(to + x);
    _mm_store_si128(out, _mm_unpacklo_epi16(low, lowTop));
    _mm_store_si128(out + 1, _mm_unpackhi_epi16(low, lowTop));
    _mm_store_si128(out + 2, _mm_unpacklo_epi16(hi, hiTop));
    _mm_store_si128(out + 3, _mm_unpackhi_epi16(hi, hiTop));
  }
  for (; x < count; ++x) to[x] = colours[from[x]];
}

bool HasSsse3() {
  return CpuHasSsse3();
}

// Sixty-four pixels a round, every entry alike: a two-table byte permute
// looks up 128 entries of a plane, two of them and a blend on the index's top
// bit all 256. The rows' ends are masked loads and stores (a masked-off lane
// is neither read nor written), so the loop needs no scalar tail and reads
// nothing past the row. (Measured no faster: aligning the stores to the
// cache lines first, leaving out the top byte's plane, stores that bypass
// the cache, and 32-bit gathers of the table's words.) The loops are unrolled
// on request: at -O2 the tables and planes would live on the stack.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ConvertRowAvx512Vbmi(
    const uint8_t* from, uint32_t* to, int count, const std::array<uint32_t, 256>&,
    const ColourPlanes& planes) {
  __m512i table[4][4];
#pragma GCC unroll 16
  for (int p = 0; p < 4; ++p)
#pragma GCC unroll 4
    for (int quarter = 0; quarter < 4; ++quarter)
      table[p][quarter] = _mm512_load_si512(planes.bytes[p] + 64 * quarter);
  // The unpacks below interleave the planes within each 128-bit lane, so
  // output vector q, lane L would take pixels 16L + 4q..4q+3; laying pixel
  // group 4q + L (four pixels each) into lane L, slot q first (a 4x4
  // transpose of the groups) makes each output vector sixteen pixels in order.
  const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  for (int x = 0; x < count; x += 64) {
    const int left = count - x;
    const __mmask64 pixels = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
    // (The zero-masked form of the permute, with every lane kept, is the same
    // instruction; the plain form warns of an undefined input in GCC 12.)
    const __m512i index =
        _mm512_maskz_permutexvar_epi32(0xFFFF, order, _mm512_maskz_loadu_epi8(pixels, from + x));
    const __mmask64 upper = _mm512_movepi8_mask(index);
    __m512i plane[4];
#pragma GCC unroll 4
    for (int p = 0; p < 4; ++p)
      plane[p] =
          _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(table[p][0], index, table[p][1]),
                                 _mm512_permutex2var_epi8(table[p][2], index, table[p][3]));
    const __m512i low = _mm512_unpacklo_epi8(plane[0], plane[1]);
    const __m512i lowTop = _mm512_unpacklo_epi8(plane[2], plane[3]);
    const __m512i hi = _mm512_unpackhi_epi8(plane[0], plane[1]);
    const __m512i hiTop = _mm512_unpackhi_epi8(plane[2], plane[3]);
    const __m512i words[4] = {_mm512_unpacklo_epi16(low, lowTop),
                              _mm512_unpackhi_epi16(low, lowTop), _mm512_unpacklo_epi16(hi, hiTop),
                              _mm512_unpackhi_epi16(hi, hiTop)};
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
      _mm512_mask_storeu_epi32(to + x + 16 * q, static_cast<__mmask16>(pixels >> (16 * q)),
                               words[q]);
  }
}

bool HasAvx512Vbmi() {
  return CpuHasAvx512Vbmi();
}
#endif

constexpr RowConversion kConversions[] = {
    {"plain", Always, ConvertRowPlain},
#if defined(__x86_64__) || defined(__i386__)
    {"ssse3", HasSsse3, ConvertRowSsse3},
    {"avx512-vbmi", HasAvx512Vbmi, ConvertRowAvx512Vbmi},
#endif
};

RowConverter Fastest() {
  RowConverter best = ConvertRowPlain;
  for (const RowConversion& way : kConversions)
    if (way.available()) best = way.convert;
  return best;
}

}  // namespace

std::span<const RowConversion> RowConversions() {
  return kConversions;
}

void ConvertRow(const uint8_t* from, uint32_t* to, int count,
                const std::array<uint32_t, 256>& colours, const ColourPlanes& planes) {
  static const RowConverter convert = Fastest();
  convert(from, to, count, colours, planes);
}
