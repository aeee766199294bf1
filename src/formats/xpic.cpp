// Decoding and encoding XPC/XPV bit planes over bytes in memory.
#include "formats/xpic.h"

#include <algorithm>

void DecodeXpicPlanes(std::span<const uint8_t, kPlanesBytes> planes, bool screenOrder,
                      bool inverse, std::span<uint8_t, kPictureBytes> picture,
                      const DecodeSteps& steps) {
  const auto red = planes.subspan<0, kPlaneBytes>();
  const auto green = planes.subspan<kPlaneBytes, kPlaneBytes>();
  const auto blue = planes.subspan<2 * kPlaneBytes, kPlaneBytes>();
  uint8_t* const buffer = picture.data();
  for (int t = 0; t < kThirds; ++t) {
    if (steps.thirdStart) steps.thirdStart(t);
    int x = 0;
    for (size_t n = 0; n < kThirdBytes; ++n) {
      const size_t at = kThirdBytes * static_cast<size_t>(t) + n;
      const int row = kRowsPerThird * t + RowInThird(n, screenOrder);
      for (int bit = 7; bit >= 0; --bit, ++x) {
        int colour =
            ((red[at] >> bit) & 1) << 2 | ((green[at] >> bit) & 1) << 1 | ((blue[at] >> bit) & 1);
        if (inverse) colour = 7 - colour;
        buffer[x * kPictureHeight + row] = static_cast<uint8_t>(kBaseCode + colour);
      }
      if (x >= kPictureWidth) x = 0;
    }
  }
}

void EncodeXpvPlanes(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kPlanesBytes> planes) {
  for (int y = 0; y < kPictureHeight; ++y)
    for (size_t j = 0; j < kPlaneRowBytes; ++j) {
      uint8_t red = 0, green = 0, blue = 0;
      for (size_t m = 0; m < 8; ++m) {
        uint8_t n = picture[(8 * j + m) * kPictureHeight + static_cast<size_t>(y)] - kBaseCode;
        if (n >= 8) n -= 8;  // bright has no plane
        red = static_cast<uint8_t>(red << 1 | (n >> 2 & 1));
        green = static_cast<uint8_t>(green << 1 | (n >> 1 & 1));
        blue = static_cast<uint8_t>(blue << 1 | (n & 1));
      }
      const size_t at = kPlaneRowBytes * static_cast<size_t>(y) + j;
      planes[at] = red;
      planes[kPlaneBytes + at] = green;
      planes[2 * kPlaneBytes + at] = blue;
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
