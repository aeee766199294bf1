// The 8x8 glyphs of the PC character set (code page 437), one byte per glyph
// row, most significant bit leftmost. The table is generated at build time.
#pragma once

#include <cstdint>

extern const uint8_t kFont8x8[256][8];
