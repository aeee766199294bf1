// Fuzzes the BMP path on bytes in memory: the header tests and the row
// decoder, also for files that arrive shorter than their size says (a file
// that shrank after it was recognised).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/bmp.h"
#include "fuzz_support.h"

namespace {

std::array<uint8_t, kPictureBytes> picture;

void Decode(std::span<const uint8_t> bytes, uint32_t fileSize) {
  BmpLayout layout;
  if (!CheckBmpHeader(bytes, fileSize, layout)) return;
  FUZZ_REQUIRE(fileSize == kBmp16Size || fileSize == kBmp2Size);
  FUZZ_REQUIRE(layout.bitsPerPixel == 4 || layout.bitsPerPixel == 1);
  FUZZ_REQUIRE(layout.pixelOffset == kBmpHeadersBytes + kBmpQuadBytes * layout.quadCount);
  DecodeBmpRows(bytes, layout, picture);
  FUZZ_REQUIRE(AllBaseCodes(picture));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  // As read: the whole file, its own size.
  Decode(file, static_cast<uint32_t>(size));
  // As a file of an accepted size of which only these bytes arrived.
  const uint32_t claimed = size <= kBmp2Size ? kBmp2Size : kBmp16Size;
  if (size < claimed) Decode(file, claimed);
  return 0;
}
