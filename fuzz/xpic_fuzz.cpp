// Fuzzes the XPC/XPV path on bytes in memory: the size and header rule and the
// decoder in the row order and with the Inverse the first byte chooses.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/xpic.h"
#include "fuzz_support.h"

namespace {

std::array<uint8_t, kPlanesBytes> planes;
std::array<uint8_t, kPictureBytes> picture;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const uint32_t fileSize = static_cast<uint32_t>(size);
  // Files of the two sizes are read after their header; any other input is
  // taken as planes from byte 0, what it lacks as 0, so that every input
  // reaches the decoder.
  const bool accepted =
      std::find(kXpicSizes.begin(), kXpicSizes.end(), fileSize) != kXpicSizes.end();
  const uint32_t offset = accepted ? PictureDataOffset(kXpicFileRule, fileSize) : 0;
  planes.fill(0);
  const std::span<const uint8_t> bytes = file.subspan(std::min<size_t>(offset, size));
  std::copy_n(bytes.begin(), std::min(bytes.size(), planes.size()), planes.begin());
  const uint8_t choice = size > 0 ? data[0] : 0;
  const bool screenOrder = choice & 1, inverse = choice & 2;
  DecodeXpicPlanes(planes, screenOrder, inverse, picture);
  FUZZ_REQUIRE(AllBaseCodes(picture, true));
  return 0;
}
