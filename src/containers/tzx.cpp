// TZX: a 10-byte signature, then blocks by ID. Data bytes come from the
// standard, turbo and pure data blocks; every other known block is skipped by
// its length, and an unknown ID ends the scan with what was found.
#include <array>
#include <cstring>
#include <optional>

#include "containers/byte_reader.h"
#include "containers/containers.h"
#include "containers/tape_blocks.h"

namespace {

constexpr size_t kSignatureBytes = 10;  // "ZXTape!", 0x1A, major, minor

// Where a block's data bytes lie, after its ID byte.
struct DataBlock {
  uint8_t id;
  size_t dataAt;      // offset of the data
  size_t lengthAt;    // offset of the data length
  size_t lengthBytes; // 2 or 3
};

// clang-format off
constexpr std::array<DataBlock, 3> kDataBlocks = {{
    // id    data at  length at  length bytes
    {0x10,   4,       2,         2},   // standard speed: pause, length, data
    {0x11,   18,      15,        3},   // turbo speed: timings, used bits, pause, length
    {0x14,   10,      7,         3},   // pure data: timings, used bits, pause, length
}};
// clang-format on

// The bytes after the ID byte of a block that carries no data bytes, or
// nothing for an unknown ID. `at` is the offset just after the ID.
std::optional<size_t> SkippedLength(const ByteSpan& file, uint8_t id, size_t at) {
  switch (id) {
    case 0x12: return 4;                                  // pure tone
    case 0x13: return 1 + 2 * size_t{file.Byte(at)};      // pulse sequence
    case 0x15: return 8 + size_t{file.Triple(at + 5)};    // direct recording
    case 0x18:                                            // CSW recording
    case 0x19: return 4 + size_t{file.Dword(at)};         // generalized data
    case 0x20:                                            // pause
    case 0x23:                                            // jump
    case 0x24: return 2;                                  // loop start
    case 0x21:                                            // group start
    case 0x30: return 1 + size_t{file.Byte(at)};          // text description
    case 0x22:                                            // group end
    case 0x25:                                            // loop end
    case 0x27: return 0;                                  // return from sequence
    case 0x26: return 2 + 2 * size_t{file.Word(at)};      // call sequence
    case 0x28:                                            // select block
    case 0x32: return 2 + size_t{file.Word(at)};          // archive info
    case 0x2A: return 4;                                  // stop the tape if 48K
    case 0x2B: return 5;                                  // set signal level
    case 0x31: return 2 + size_t{file.Byte(at + 1)};      // message
    case 0x33: return 1 + 3 * size_t{file.Byte(at)};      // hardware type
    case 0x34: return 8;                                  // emulation info
    case 0x35: return 20 + size_t{file.Dword(at + 16)};   // custom info
    case 0x40: return 4 + size_t{file.Triple(at + 1)};    // snapshot
    case 0x5A: return 9;                                  // glue: a concatenated file's signature
    default: return std::nullopt;
  }
}

}  // namespace

ContainerScreens ReadTzxScreens(std::span<const uint8_t> bytes) {
  const ByteSpan file{bytes};
  TapeScan scan;
  if (!file.Has(0, kSignatureBytes) || std::memcmp(bytes.data(), "ZXTape!\x1A", 8) != 0)
    return {};
  size_t at = kSignatureBytes;
  while (file.Has(at, 1)) {
    const uint8_t id = file.Byte(at++);
    const DataBlock* data = nullptr;
    for (const DataBlock& block : kDataBlocks)
      if (block.id == id) data = &block;
    if (data != nullptr) {
      if (!file.Has(at, data->dataAt)) break;
      const size_t length =
          data->lengthBytes == 2 ? file.Word(at + data->lengthAt) : file.Triple(at + data->lengthAt);
      if (!file.Has(at + data->dataAt, length)) break;  // cut off: nothing after it is whole
      if (length > 0) TakeTapeBlock(scan, bytes.subspan(at + data->dataAt, length));
      at += data->dataAt + length;
      continue;
    }
    const std::optional<size_t> skipped = SkippedLength(file, id, at);
    if (!skipped || !file.Has(at, *skipped)) break;
    // Blocks that carry no bytes break the pairing of a header with its data
    // only when they stand for data: a recording in between is data the
    // header described.
    if (id == 0x15 || id == 0x18 || id == 0x19) {
      scan.afterHeader = false;
      scan.headerName.clear();
    }
    at += *skipped;
  }
  return std::move(scan.screens);
}
