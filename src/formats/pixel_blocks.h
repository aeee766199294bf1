// Eight pixels at a time: the decoders and encoders move 8x8 blocks of
// one-bit pixels between the bit planes (rows of bytes, leftmost pixel in the
// most significant bit) and the picture buffer (columns of 192 codes), so the
// eight codes of one block column are a single 64-bit word, and the whole
// block costs eight loads and eight stores. Lane l of a word is its byte l in
// memory (the hosts are little-endian).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "lanes are bytes in memory order");

constexpr uint64_t kLaneOnes = 0x0101010101010101;

constexpr uint64_t Lanes(uint8_t value) {
  return value * kLaneOnes;
}

// Lane m is pixel m of a plane byte, bit 7 - m (0 or 1): a line of pixels.
inline constexpr std::array<uint64_t, 256> kPixelLanes = [] {
  std::array<uint64_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v)
    for (unsigned m = 0; m < 8; ++m)
      table[v] |= static_cast<uint64_t>((v >> (7 - m)) & 1) << (8 * m);
  return table;
}();

// `one` in the lanes holding 1, `zero` in the lanes holding 0.
constexpr uint64_t SelectLanes(uint64_t bits, uint8_t one, uint8_t zero) {
  const uint64_t mask = bits * 0xFF;
  return (mask & Lanes(one)) | (~mask & Lanes(zero));
}

// Eight plane bytes of one byte column, line l in lane l: a block of 8x8
// pixels. Pixel m (0 leftmost) of every line is bit 7 - m of its lane, so one
// shift gives the block's column m as eight 0/1 lanes, line l in lane l.
constexpr uint64_t BlockColumn(uint64_t lines, int m) {
  return lines >> (7 - m) & kLaneOnes;
}
// The inverse: column m's 0/1 lanes put back as pixel m of each line.
constexpr uint64_t ColumnIntoLines(uint64_t column, int m) {
  return column << (7 - m);
}

inline uint64_t LoadLanes(const uint8_t* at) {
  uint64_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
inline void StoreLanes(uint8_t* at, uint64_t v) {
  std::memcpy(at, &v, sizeof v);
}

// 1 in every lane that is not 0, else 0.
constexpr uint64_t NonZeroLanes(uint64_t x) {
  const uint64_t low = 0x7F7F7F7F7F7F7F7Full;
  return (((x & low) + low) | x) >> 7 & kLaneOnes;
}

// Lane-wise sum modulo 256.
constexpr uint64_t AddLanes(uint64_t x, uint64_t y) {
  const uint64_t low = 0x7F7F7F7F7F7F7F7Full;
  return ((x & low) + (y & low)) ^ ((x ^ y) & ~low);
}

// Transposes an 8x8 matrix of bytes held as eight words: afterwards lane l of
// word c is what lane c of word l was. Eight plane bytes side by side on each
// of eight lines become the eight blocks' line words.
// Called in every block of the hot loops, so it is always inlined.
[[gnu::always_inline]] constexpr void TransposeBytes(std::array<uint64_t, 8>& w) {
  // Exchange 4x4 quadrants, then 2x2 squares inside them, then single bytes.
  constexpr auto exchange = [](uint64_t& a, uint64_t& b, int shift, uint64_t mask) {
    const uint64_t t = ((a >> shift) ^ b) & mask;
    a ^= t << shift;
    b ^= t;
  };
  for (size_t a = 0; a < 4; ++a) exchange(w[a], w[a + 4], 32, 0x00000000FFFFFFFFull);
  for (size_t a = 0; a < 8; a += 4) {
    exchange(w[a], w[a + 2], 16, 0x0000FFFF0000FFFFull);
    exchange(w[a + 1], w[a + 3], 16, 0x0000FFFF0000FFFFull);
  }
  for (size_t a = 0; a < 8; a += 2) exchange(w[a], w[a + 1], 8, 0x00FF00FF00FF00FFull);
}

// Eight words from `at`, `stride` bytes apart.
inline std::array<uint64_t, 8> LoadLines(const uint8_t* at, size_t stride) {
  std::array<uint64_t, 8> w;
  for (size_t l = 0; l < 8; ++l) w[l] = LoadLanes(at + l * stride);
  return w;
}
