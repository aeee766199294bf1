// Z80 snapshots: version 1 holds the 48 KiB from 0x4000 after a 30-byte
// header, compressed or not; versions 2 and 3 hold pages of 16 KiB, each a
// length, a page number and the data, RLE-compressed unless the length is 0xFFFF.
#include "containers/byte_reader.h"
#include "containers/containers.h"
#include "containers/snapshot_banks.h"

namespace {

// clang-format off
constexpr size_t   kV1HeaderBytes   = 30;
constexpr size_t   kPcAt            = 6;
constexpr size_t   kFlagsAt         = 12;   // bit 5: v1 data compressed
constexpr size_t   kExtraLengthAt   = 30;
constexpr size_t   kHardwareAt      = 34;
constexpr size_t   kPagingAt        = 35;
constexpr uint32_t kRawPageLength   = 0xFFFF;
constexpr int      k48kScreenPage   = 8;    // 0x4000 on a 48K machine
constexpr int      kBankToPage      = 3;    // 128K: page = bank + 3
constexpr size_t   kV2ExtraBytes    = 23;
// clang-format on

// Expands `ED ED n b` (n copies of b) from `in` into `out` up to its size;
// a lone ED is itself. Stops at the end of either. Returns the bytes written.
size_t Expand(std::span<const uint8_t> in, std::span<uint8_t> out, bool stopAtEndMarker) {
  size_t i = 0, o = 0;
  while (i < in.size() && o < out.size()) {
    if (stopAtEndMarker && i + 4 <= in.size() && in[i] == 0x00 && in[i + 1] == 0xED &&
        in[i + 2] == 0xED && in[i + 3] == 0x00)
      break;
    if (in[i] == 0xED && i + 3 < in.size() && in[i + 1] == 0xED) {
      for (uint8_t n = in[i + 2]; n > 0 && o < out.size(); --n) out[o++] = in[i + 3];
      i += 4;
    } else {
      out[o++] = in[i++];
    }
  }
  return o;
}

// The screen from the first 6912 bytes of a page or of the v1 memory image.
ContainerScreens ScreenFromData(std::span<const uint8_t> data, bool compressed,
                                bool stopAtEndMarker) {
  if (!compressed) {
    if (data.size() < kContainerScreenBytes) return {};
    return {ScreenAt(data, 0, {})};
  }
  ContainerScreen screen;
  if (Expand(data, screen.bytes, stopAtEndMarker) < kContainerScreenBytes) return {};
  return {std::move(screen)};
}

// Whether the hardware mode of a v2 (23-byte extra header) or v3 file pages
// its memory as the 128K machines do: 128K (also with Interface 1 or, in v3,
// MGT), +3, Pentagon, Scorpion, +2 and +2A.
bool Pages128k(uint8_t mode, bool v2) {
  if (v2) return mode == 3 || mode == 4;
  return (mode >= 4 && mode <= 10) || mode == 12 || mode == 13;
}

}  // namespace

ContainerScreens ReadZ80Screens(std::span<const uint8_t> bytes) {
  const ByteSpan file{bytes};
  if (!file.Has(0, kV1HeaderBytes)) return {};
  if (file.Word(kPcAt) != 0) {
    // 0xFF in the flags byte stands for 1, as the first writers of the format did.
    const uint8_t flags = file.Byte(kFlagsAt) == 0xFF ? 1 : file.Byte(kFlagsAt);
    return ScreenFromData(bytes.subspan(kV1HeaderBytes), (flags & 0x20) != 0, true);
  }
  const size_t extra = file.Word(kExtraLengthAt);
  const size_t pagesAt = kV1HeaderBytes + 2 + extra;
  if (!file.Has(0, pagesAt)) return {};
  const bool is128k = Pages128k(file.Byte(kHardwareAt), extra == kV2ExtraBytes);
  const int wanted = is128k ? ShownBank(file.Byte(kPagingAt)) + kBankToPage : k48kScreenPage;
  size_t at = pagesAt;
  while (file.Has(at, 3)) {
    const uint32_t length = file.Word(at);
    const int page = file.Byte(at + 2);
    const size_t stored = length == kRawPageLength ? kRamBankBytes : length;
    at += 3;
    if (page == wanted) {
      // A page cut off by the end of the file still gives its screen when
      // the screen's bytes are all there.
      const size_t available = file.Has(at, stored) ? stored : bytes.size() - at;
      return ScreenFromData(bytes.subspan(at, available), length != kRawPageLength, false);
    }
    if (!file.Has(at, stored)) break;
    at += stored;
  }
  return {};
}
