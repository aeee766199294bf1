// Decoding and encoding XPC/XPV bit planes over bytes in memory.
#include "formats/xpic.h"

#include <algorithm>
#include <array>

#include "formats/pixel_blocks.h"

namespace {

// Offset within a third of line l of block q (rows 8q..8q+7 of the third).
size_t BlockLineOffset(size_t q, size_t l, bool screenOrder) {
  return screenOrder ? kCellLineBytes * l + kPlaneRowBytes * q
                     : kCellLineBytes * q + kPlaneRowBytes * l;
}

}  // namespace

void DecodeXpicPlanes(std::span<const uint8_t, kPlanesBytes> planes, bool screenOrder, bool inverse,
                      std::span<uint8_t, kPictureBytes> picture, const DecodeSteps& steps) {
  uint8_t* const buffer = picture.data();
  const uint64_t flip = inverse ? Lanes(7) : 0;  // 7 - n
  for (int t = 0; t < kThirds; ++t) {
    if (steps.thirdStart) steps.thirdStart(t);
    // Eight rows by eight byte columns at a time, in each of the planes:
    // after the transpose lines[p][c] holds the block of byte column j0 + c.
    for (size_t q = 0; q < 8; ++q)
      for (size_t j0 = 0; j0 < kPlaneRowBytes; j0 += 8) {
        std::array<std::array<uint64_t, 8>, kPlaneCount> lines;
        for (size_t p = 0; p < kPlaneCount; ++p) {
          const uint8_t* const third =
              planes.data() + p * kPlaneBytes + kThirdBytes * static_cast<size_t>(t) + j0;
          for (size_t l = 0; l < 8; ++l)
            lines[p][l] = LoadLanes(third + BlockLineOffset(q, l, screenOrder));
          TransposeBytes(lines[p]);
        }
        for (size_t c = 0; c < 8; ++c) {
          uint8_t* const top = buffer + 8 * (j0 + c) * kPictureHeight + kRowsPerThird * t + 8 * q;
          for (int m = 0; m < 8; ++m) {
            // Plane 0 gives the red bit (4), plane 1 green (2), plane 2 blue (1).
            const uint64_t n = BlockColumn(lines[0][c], m) << 2 | BlockColumn(lines[1][c], m) << 1 |
                               BlockColumn(lines[2][c], m);
            StoreLanes(top + m * kPictureHeight, (n ^ flip) + Lanes(kBaseCode));
          }
        }
      }
  }
}

void EncodeXpvPlanes(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kPlanesBytes> planes) {
  // Bright has no plane: red, green and blue are bits 2, 1 and 0 of the code.
  // Eight rows by eight byte columns at a time: lines[p][c] gets the block of
  // byte column j0 + c, and after the transpose lines[p][l] the bytes of row
  // y0 + l.
  for (size_t y0 = 0; y0 < kPictureHeight; y0 += 8)
    for (size_t j0 = 0; j0 < kPlaneRowBytes; j0 += 8) {
      std::array<std::array<uint64_t, 8>, kPlaneCount> lines{};
      for (size_t c = 0; c < 8; ++c)
        for (int m = 0; m < 8; ++m) {
          const uint64_t codes = LoadLanes(&picture[(8 * (j0 + c) + m) * kPictureHeight + y0]);
          for (size_t p = 0; p < kPlaneCount; ++p)
            lines[p][c] |= ColumnIntoLines(codes >> (2 - p) & kLaneOnes, m);
        }
      for (size_t p = 0; p < kPlaneCount; ++p) {
        TransposeBytes(lines[p]);
        for (size_t l = 0; l < 8; ++l)
          StoreLanes(&planes[p * kPlaneBytes + kPlaneRowBytes * (y0 + l) + j0], lines[p][l]);
      }
    }
}

void SwapPlaneRowOrder(std::span<const uint8_t, kPlanesBytes> from,
                       std::span<uint8_t, kPlanesBytes> to) {
  for (size_t p = 0; p < kPlaneCount; ++p)
    for (size_t t = 0; t < kThirds; ++t) {
      const size_t third = p * kPlaneBytes + kThirdBytes * t;
      for (size_t a = 0; a < 8; ++a)
        for (size_t b = 0; b < 8; ++b)
          std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(third + 256 * a + 32 * b),
                      kPlaneRowBytes,
                      to.begin() + static_cast<std::ptrdiff_t>(third + 256 * b + 32 * a));
    }
}
