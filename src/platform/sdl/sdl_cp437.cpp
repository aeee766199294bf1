// Unicode to code page 437 for text typed into the window.
#include "platform/sdl/sdl_cp437.h"

#include "platform/cp437.h"

namespace {

// Turns typed UTF-8 into the PC character set in two independent steps: one decodes a character at
// a position the caller keeps, the other answers printable ASCII directly and searches the table
// for the rest.
constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace
uint8_t Cp437FromUnicode(uint32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<uint8_t>(codePoint);
  for (size_t code = 1; code < kCp437ToUnicode.size(); ++code)
    if (kCp437ToUnicode[code] == codePoint) return static_cast<uint8_t>(code);
  return 0;
}

// `pos` must be below `text.size()`, since the lead byte is read unchecked.
uint32_t NextUtf8CodePoint(std::string_view text, size_t& pos) {
  const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byteAt(pos);
  int length = 0;
  uint32_t value = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const uint8_t next = byteAt(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 0xE9.
    value = (value << 6) | (next & 0x3F);
  }
  pos += length;
  return value;
}
