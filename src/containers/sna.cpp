// SNA: a 27-byte header, then the 48 KiB of RAM from 0x4000. The 128K form
// adds the PC, the 0x7FFD value, the TR-DOS flag and the banks not in the
// first 48 KiB, in ascending order.
#include "containers/byte_reader.h"
#include "containers/containers.h"
#include "containers/snapshot_banks.h"

namespace {

// clang-format off
constexpr size_t kHeaderBytes    = 27;
constexpr size_t kRam48Bytes     = 3 * kRamBankBytes;
constexpr size_t k48kBytes       = kHeaderBytes + kRam48Bytes;  // 49179
constexpr size_t kPagingAt       = k48kBytes + 2;                // after the PC
constexpr size_t kMoreBanksAt    = k48kBytes + 4;                // 49183
// clang-format on

// Where bank `wanted` lies in a 128K file whose bank `paged` is at 0xC000.
size_t BankOffset(int wanted, int paged) {
  if (wanted == 5) return kHeaderBytes;
  if (wanted == 2) return kHeaderBytes + kRamBankBytes;
  if (wanted == paged) return kHeaderBytes + 2 * kRamBankBytes;
  size_t at = kMoreBanksAt;
  for (int bank = 0; bank < wanted; ++bank)
    if (bank != 5 && bank != 2 && bank != paged) at += kRamBankBytes;
  return at;
}

}  // namespace

ContainerScreens ReadSnaScreens(std::span<const uint8_t> bytes) {
  const ByteSpan file{bytes};
  // Up to the end of the 48 KiB the file is a 48K snapshot, or a cut one:
  // its screen is whole once 6912 bytes of RAM are there.
  if (bytes.size() <= kPagingAt) {
    if (!file.Has(kHeaderBytes, kContainerScreenBytes)) return {};
    return {ScreenAt(bytes, kHeaderBytes, {})};
  }
  const uint8_t paging = file.Byte(kPagingAt);
  const size_t at = BankOffset(ShownBank(paging), paging & 0x07);
  if (!file.Has(at, kContainerScreenBytes)) return {};
  return {ScreenAt(bytes, at, {})};
}
