// Shared by the fuzz targets: a check that ends the run (libFuzzer then saves
// the input as a reproducer), and checks on whole pictures and rows made eight
// pixels at a time, so that checking costs less than decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "formats/pixel_blocks.h"
#include "picture/engine.h"

#define FUZZ_REQUIRE(condition)                                                          \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// Every code is a base code 0x70 + n with n below 16, or below 8 for the
// eight-colour formats.
inline bool AllBaseCodes(std::span<const uint8_t> codes, bool eightColours = false) {
  const uint64_t mask = Lanes(eightColours ? 0xF8 : 0xF0);
  uint64_t wrong = 0;
  for (size_t i = 0; i + 8 <= codes.size(); i += 8)
    wrong |= (LoadLanes(&codes[i]) & mask) ^ Lanes(kBaseCode);
  return wrong == 0 && codes.size() % 8 == 0;
}

// Every code is a base or flash code (0x70-0xFF) or 0.
inline bool AllScreenCodes(std::span<const uint8_t> codes) {
  const uint64_t high = Lanes(0x80);
  uint64_t wrong = 0;
  for (size_t i = 0; i + 8 <= codes.size(); i += 8) {
    const uint64_t v = LoadLanes(&codes[i]);
    const uint64_t atLeast70 = (((v & ~high) + Lanes(0x10)) | v) & high;
    const uint64_t zero = ~(NonZeroLanes(v) << 7) & high;
    wrong |= ~(atLeast70 | zero) & high;
  }
  return wrong == 0 && codes.size() % 8 == 0;
}

// a[i] == f(b[i]) for every byte, f applied to eight lanes at a time.
template <typename LaneMap>
bool EqualLanes(std::span<const uint8_t> a, std::span<const uint8_t> b, LaneMap f) {
  uint64_t differ = 0;
  for (size_t i = 0; i + 8 <= a.size(); i += 8) differ |= LoadLanes(&a[i]) ^ f(LoadLanes(&b[i]));
  return differ == 0 && a.size() == b.size() && a.size() % 8 == 0;
}
