// Text typed into the window arrives as UTF-8; the program reads characters of
// the PC character set (code page 437).
#pragma once

#include <cstdint>
#include <string_view>

// Code page 437 code of a Unicode code point, or 0 when the character set has
// no such character (or for U+0000).
uint8_t Cp437FromUnicode(uint32_t codePoint);

// Decodes the next UTF-8 character of `text` from `pos` and advances `pos`
// past it. A malformed sequence gives U+FFFD and skips one byte.
uint32_t NextUtf8CodePoint(std::string_view text, size_t& pos);
