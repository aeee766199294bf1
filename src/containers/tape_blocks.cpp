// Headers and screens among a tape's data blocks.
#include "containers/tape_blocks.h"

#include "containers/byte_reader.h"

namespace {

// clang-format off
constexpr size_t  kHeaderBlockBytes = 19;    // flag, type, name 10, length, two parameters, checksum
constexpr size_t  kScreenBlockBytes = 6914;  // flag, 6912 bytes, checksum
constexpr uint8_t kHeaderFlag       = 0x00;
constexpr uint8_t kDataFlag         = 0xFF;
constexpr size_t  kHeaderNameAt     = 2;
constexpr size_t  kHeaderNameBytes  = 10;
// clang-format on

}  // namespace

void TakeTapeBlock(TapeScan& scan, std::span<const uint8_t> block) {
  const ByteSpan file{block};
  if (block.size() == kHeaderBlockBytes && block[0] == kHeaderFlag) {
    scan.headerName = NameField(file, kHeaderNameAt, kHeaderNameBytes);
    scan.afterHeader = true;
    return;
  }
  if (block.size() == kScreenBlockBytes && block[0] == kDataFlag)
    scan.screens.push_back(ScreenAt(block, 1, scan.afterHeader ? scan.headerName : std::string()));
  scan.afterHeader = false;
  scan.headerName.clear();
}
