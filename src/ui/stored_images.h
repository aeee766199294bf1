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

// The About box's logo: the program's name and version on the About window's
// grey (index 25), in the greys 20, 25 and 30, the hues 40..52 and, for the
// small lettering, index 148, which the picture engine colours.
constexpr int kAboutLogoWidth = 102;
constexpr int kAboutLogoHeight = 50;
extern const std::array<uint8_t, kImageHeaderBytes + kAboutLogoWidth * kAboutLogoHeight> kAboutLogo;
