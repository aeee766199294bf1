// The colours of one attribute cell under the display options: what its paper
// and ink pixels are stored with in the picture buffer (base codes) and drawn
// with (flash codes for a FLASH cell, so that the palette alone blinks it).
// Shared by every format built of Spectrum attributes.
#pragma once

#include <array>
#include <cstdint>

#include "picture/engine.h"

// The options an attribute decoder depends on.
struct ScrDecodeOptions {
  bool attr = true;       // colours from the attributes; off: black on white
  bool inverse = false;   // complementary colours
  uint8_t flashMode = 1;  // 2: the paper of FLASH cells is drawn in colour 0
};

// Indexed by the pixel's bit (0 paper, 1 ink): picking by index keeps the
// pixel loops free of branches on the picture's contents.
struct CellColours {
  std::array<uint8_t, 2> base;  // stored in the picture buffer
  std::array<uint8_t, 2> code;  // handed to the drawing call
};

// The complementary Spectrum colour (0-15) of the same brightness.
constexpr uint8_t ComplementColour(uint8_t colour) {
  return colour <= 7 ? 7 - colour : 23 - colour;
}

// Ink and paper as Spectrum colours 0-15 (bright folded in as +8).
CellColours ColoursOf(uint8_t ink, uint8_t paper, bool flashCell, uint8_t flashMode);

// The cell of attribute byte `attr`: with Attr off black ink on white paper
// (white on black with Inverse), else its own ink, paper and BRIGHT, each
// complemented with Inverse; FLASH gives flash codes only when `blinks`.
CellColours AttributeCell(uint8_t attr, const ScrDecodeOptions& options, bool blinks = true);
