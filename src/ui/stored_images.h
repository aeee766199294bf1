// The bitmaps stored in the program, in the saved-image format (width - 1 and
// height - 1 as 16-bit little-endian words, then the rows top to bottom, one
// palette index per pixel). They are drawn at build time by tools/imagegen.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t kImageHeaderBytes = 4;

// The striped icon at the right end of every title strip: four colour stripes
// (red, yellow, green, cyan) leaning to the right going up.
constexpr int kStripeIconWidth = 39;
constexpr int kStripeIconHeight = 8;
extern const std::array<uint8_t, kImageHeaderBytes + kStripeIconWidth * kStripeIconHeight>
    kStripeIcon;
