// The 128K machines show RAM bank 5, or bank 7 when bit 3 of the value last
// written to port 0x7FFD is set; the 48K machine always shows the 16 KiB at 0x4000.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kRamBankBytes = 16384;

inline int ShownBank(uint8_t port7ffd) {
  return (port7ffd & 0x08) != 0 ? 7 : 5;
}
