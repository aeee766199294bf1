// TAP: blocks of a 2-byte length and that many bytes, one after another.
#include "containers/byte_reader.h"
#include "containers/containers.h"
#include "containers/tape_blocks.h"

ContainerScreens ReadTapScreens(std::span<const uint8_t> bytes) {
  const ByteSpan file{bytes};
  TapeScan scan;
  size_t at = 0;
  // A block that runs past the end is cut off: the scan ends there.
  while (file.Has(at, 2)) {
    const size_t length = file.Word(at);
    if (!file.Has(at + 2, length)) break;
    if (length > 0) TakeTapeBlock(scan, bytes.subspan(at + 2, length));
    at += 2 + length;
  }
  return std::move(scan.screens);
}
