// SZX: "ZXST", version, machine and flags, then chunks of a 4-letter ID, a
// 4-byte length and the data. RAMP chunks hold the 16 KiB pages, raw or
// zlib-compressed; SPCR holds the 0x7FFD value that says which one is shown.
#include <zlib.h>

#include <cstring>

#include "containers/byte_reader.h"
#include "containers/containers.h"
#include "containers/snapshot_banks.h"

namespace {

// clang-format off
constexpr size_t   kHeaderBytes     = 8;
constexpr size_t   kMachineAt       = 6;
constexpr size_t   kChunkHeader     = 8;
constexpr size_t   kRampPageAt      = 2;    // after the flags word
constexpr size_t   kRampDataAt      = 3;
constexpr uint32_t kRampCompressed  = 0x0001;
constexpr size_t   kSpcrPagingAt    = 1;    // after the border colour
// clang-format on

// The machines without 128K paging: 16K, 48K, 48K NTSC.
bool Pages128k(uint8_t machine) {
  return machine != 0 && machine != 1 && machine != 15;
}

bool IsChunk(std::span<const uint8_t> bytes, size_t at, const char* id) {
  return std::memcmp(bytes.data() + at, id, 4) == 0;
}

// The first 6912 bytes of a RAMP chunk's page; false when the data do not
// reach that far.
bool PageScreen(std::span<const uint8_t> data, bool compressed, ContainerScreen& screen) {
  if (!compressed) {
    if (data.size() < kContainerScreenBytes) return false;
    screen = ScreenAt(data, 0, {});
    return true;
  }
  // A stream cut short or damaged after the screen still gives it.
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = screen.bytes.data();
  stream.avail_out = static_cast<uInt>(screen.bytes.size());
  int status = Z_OK;
  while (status == Z_OK && stream.avail_out > 0) status = inflate(&stream, Z_NO_FLUSH);
  const bool whole = stream.avail_out == 0;
  inflateEnd(&stream);
  return whole;
}

}  // namespace

ContainerScreens ReadSzxScreens(std::span<const uint8_t> bytes) {
  const ByteSpan file{bytes};
  if (!file.Has(0, kHeaderBytes) || std::memcmp(bytes.data(), "ZXST", 4) != 0) return {};
  const bool paging = Pages128k(file.Byte(kMachineAt));
  // The chunks may come in any order: the pages are read first, and the
  // paging value decides at the end.
  int shownBank = 5;
  ContainerScreen bank5, bank7;
  bool have5 = false, have7 = false;
  size_t at = kHeaderBytes;
  while (file.Has(at, kChunkHeader)) {
    const size_t length = file.Dword(at + 4);
    const size_t dataAt = at + kChunkHeader;
    // A chunk cut off by the end of the file is read as far as it goes.
    const size_t available = file.Has(dataAt, length) ? length : bytes.size() - dataAt;
    const std::span<const uint8_t> data = bytes.subspan(dataAt, available);
    const ByteSpan chunk{data};
    if (IsChunk(bytes, at, "SPCR") && chunk.Has(kSpcrPagingAt, 1)) {
      shownBank = paging ? ShownBank(chunk.Byte(kSpcrPagingAt)) : 5;
    } else if (IsChunk(bytes, at, "RAMP") && chunk.Has(0, kRampDataAt)) {
      const int page = chunk.Byte(kRampPageAt);
      const bool compressed = (chunk.Word(0) & kRampCompressed) != 0;
      if (page == 5 && !have5) have5 = PageScreen(data.subspan(kRampDataAt), compressed, bank5);
      if (page == 7 && !have7) have7 = PageScreen(data.subspan(kRampDataAt), compressed, bank7);
    }
    if (available < length) break;
    at = dataAt + length;
  }
  if (shownBank == 7) return have7 ? ContainerScreens{std::move(bank7)} : ContainerScreens{};
  return have5 ? ContainerScreens{std::move(bank5)} : ContainerScreens{};
}
