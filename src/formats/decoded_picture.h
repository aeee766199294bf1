// A picture of the formats beyond SCR, XPC/XPV and BMP as its decoder leaves
// it, in memory: any size, screen codes row by row, and the colours the
// palette must hold for it. The decoders fill it from bytes alone, so tests,
// fuzzing and the command-line converter use them without the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/cell_colours.h"
#include "picture/engine.h"

struct DecodedPicture {
  int width = kPictureWidth;
  int height = kPictureHeight;
  // Row by row: `shown` what each pixel is drawn with (flash codes for FLASH
  // cells, 0 for their paper at 128 colours), `still` its colour without
  // blinking (base codes, or the picture's own entries 0x80-0xF7).
  std::vector<uint8_t> shown;
  std::vector<uint8_t> still;
  PictureColours colours = PictureColours::Spectrum;
  UlaPlusTable ulaPlus{};  // with PictureColours::UlaPlus

  void Resize(int w, int h) {
    width = w;
    height = h;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    shown.assign(n, kBaseCode);
    still.assign(n, kBaseCode);
  }
  // Eight pixels from x on in row y from the bits of one byte (leftmost in
  // the most significant bit), in the cell's colours.
  void PutByte(int x, int y, uint8_t bits, const CellColours& cell) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    for (int m = 0; m < 8; ++m) {
      const int bit = bits >> (7 - m) & 1;
      shown[at + m] = cell.code[bit];
      still[at + m] = cell.base[bit];
    }
  }
  // One pixel of a single code (still and shown alike).
  void Put(int x, int y, uint8_t code) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    shown[at] = still[at] = code;
  }
};

