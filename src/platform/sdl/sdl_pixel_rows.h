// Rows of the 8-bit indexed screen turned into 32-bit pixels through the
// 256-entry colour table, for the memory the X server scales from. Each frame
// converts every changed row, so the fastest way the processor has is chosen
// once at run time; every way gives exactly colours[from[x]].
#pragma once

#include <array>
#include <cstdint>
#include <span>

// The colour table as four byte planes (blue, green, red, the unused top
// byte) of 256 entries, for table lookups of many pixels at once: sixteen
// entries of a plane fill a 16-byte register, sixty-four a 64-byte one.
struct ColourPlanes {
  alignas(64) uint8_t bytes[4][256];
};

void SplitColours(const std::array<uint32_t, 256>& colours, ColourPlanes& planes);

using RowConverter = void (*)(const uint8_t* from, uint32_t* to, int count,
                              const std::array<uint32_t, 256>& colours, const ColourPlanes& planes);

// One way of converting a row, and whether this processor can run it.
struct RowConversion {
  const char* name;
  bool (*available)();
  RowConverter convert;
};

// Every way built in, the plain loop first, then from slowest to fastest
// (ConvertRow takes the last one available): the tests compare each with the
// first, the benchmark times each.
std::span<const RowConversion> RowConversions();

// Converts `count` pixels with the fastest way available.
void ConvertRow(const uint8_t* from, uint32_t* to, int count,
                const std::array<uint32_t, 256>& colours, const ColourPlanes& planes);
