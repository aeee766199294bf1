// Decoding and encoding Spectrum screens over bytes in memory.
#include "formats/scr.h"

#include <algorithm>
#include <array>

namespace {

// The complementary Spectrum colour of the same brightness.
uint8_t Complement(uint8_t colour) {
  return colour <= 7 ? 7 - colour : 23 - colour;
}

// What the pixels of one cell are stored and drawn with, indexed by the
// pixel's bit (0 paper, 1 ink): picking by index keeps the pixel loop free of
// branches on the picture's contents.
struct CellColours {
  std::array<uint8_t, 2> base;  // stored in the picture buffer
  std::array<uint8_t, 2> code;  // handed to the drawing call
};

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

}  // namespace

void SplitScrBytes(std::span<const uint8_t> data, std::span<uint8_t, kScrBitmapSize> bitmap,
                   std::span<uint8_t, kScrAttrBytes> attrs) {
  std::fill(bitmap.begin(), bitmap.end(), 0);
  std::fill(attrs.begin(), attrs.end(), kScrNoAttrs);
  const size_t bitmapBytes = std::min(data.size(), bitmap.size());
  std::copy_n(data.begin(), bitmapBytes, bitmap.begin());
  const std::span<const uint8_t> rest = data.subspan(bitmapBytes);
  std::copy_n(rest.begin(), std::min(rest.size(), attrs.size()), attrs.begin());
}

void DecodeScr(std::span<const uint8_t, kScrBitmapSize> bitmap,
               std::span<const uint8_t, kScrAttrBytes> fileAttrs, const ScrDecodeOptions& options,
               std::span<uint8_t, kPictureBytes> picture, const DecodeSteps& steps) {
  uint8_t* const buffer = picture.data();
  std::array<uint8_t, kPictureWidth> rowCodes;
  // FLASH is taken from the file's attributes, the colours from a copy
  // without the FLASH bit, so that paper (attribute div 8) stays within 0-15.
  std::array<uint8_t, kScrAttrBytes> working;
  std::copy(fileAttrs.begin(), fileAttrs.end(), working.begin());
  uint8_t ink = 0, paper = 7;
  if (options.attr) {
    for (uint8_t& a : working) a &= static_cast<uint8_t>(~kScrFlashBit);
  } else if (options.inverse) {
    ink = 7;
    paper = 0;
  }
  // With Attr off every cell has the same fixed colours.
  CellColours cell = ColoursOf(ink, paper, false, options.flashMode);

  for (int t = 0; t < kThirds; ++t) {
    if (steps.thirdStart) steps.thirdStart(t);
    int x = 0;
    for (size_t n = 0; n < kThirdBytes; ++n) {
      const int row = kRowsPerThird * t + RowInThird(n, true);
      const size_t a = static_cast<size_t>(row / 8) * kPlaneRowBytes + static_cast<size_t>(x / 8);
      if (options.attr) {
        const uint8_t attr = working[a];
        ink = attr > 63 ? (attr & 7) + 8 : attr & 7;
        paper = attr / 8;
        if (options.inverse) {
          ink = Complement(ink);
          paper = Complement(paper);
        }
        cell = ColoursOf(ink, paper, (fileAttrs[a] & kScrFlashBit) != 0, options.flashMode);
      }
      const uint8_t byte = bitmap[kThirdBytes * static_cast<size_t>(t) + n];
      for (int bit = 7; bit >= 0; --bit, ++x) {
        const int isInk = (byte >> bit) & 1;
        buffer[x * kPictureHeight + row] = cell.base[isInk];
        rowCodes[static_cast<size_t>(x)] = cell.code[isInk];
      }
      // Each 32 bytes make one whole row, handed on as soon as it is decoded.
      if (x >= kPictureWidth) {
        if (steps.rowDone) steps.rowDone(steps.context, row, rowCodes);
        x = 0;
      }
    }
  }
}

void EncodeScrBitmap(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kScrBitmapSize> bitmap) {
  for (int y = 0; y < kPictureHeight; ++y)
    for (size_t j = 0; j < kPlaneRowBytes; ++j) {
      uint8_t byte = 0;
      for (size_t m = 0; m < 8; ++m)
        byte = static_cast<uint8_t>(
            byte << 1 | (picture[(8 * j + m) * kPictureHeight + static_cast<size_t>(y)] != 0x7F));
      bitmap[ScreenRowOffset(y) + j] = byte;
    }
}
