// Fuzzes the SCR path on bytes in memory: recognition by size, the Hobeta
// skip, the split into bitmap and attributes and the decoder under every
// option, checking the codes it stores and hands out for drawing.
#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/formats.h"
#include "formats/scr.h"
#include "fuzz_support.h"

namespace {

std::array<uint8_t, kPictureBytes> picture;

void CheckRow(const void*, int y, std::span<const uint8_t, kPictureWidth> codes) {
  FUZZ_REQUIRE(y >= 0 && y < kPictureHeight);
  // Base codes, flash codes, or 0 for the paper of FLASH cells at 128 colours.
  FUZZ_REQUIRE(AllScreenCodes(codes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const uint32_t fileSize = static_cast<uint32_t>(size);
  const PictureFormat format = FormatForSize(fileSize);
  FUZZ_REQUIRE(format != PictureFormat::Scr || fileSize == kScrBitmapSize ||
               fileSize == kScrBitmapHobeta || fileSize == kScrFullSize ||
               fileSize == kScrFullHobeta);
  // The reader takes a file of any size; the header rule decides where the
  // screen starts. The options come from the last byte, so every input also
  // varies them.
  const uint32_t offset = PictureDataOffset(kScrFileRule, fileSize);
  const std::span<const uint8_t> screen =
      size > offset ? file.subspan(offset, std::min<size_t>(size - offset, kScrFullSize))
                    : std::span<const uint8_t>();
  std::array<uint8_t, kScrBitmapSize> bitmap;
  std::array<uint8_t, kScrAttrBytes> attrs;
  SplitScrBytes(screen, bitmap, attrs);
  const uint8_t optionBits = size > 0 ? data[size - 1] : 0;
  const ScrDecodeOptions options = {(optionBits & 1) != 0, (optionBits & 2) != 0,
                                    static_cast<uint8_t>((optionBits >> 2) % 3)};
  DecodeScr(bitmap, attrs, options, picture, {nullptr, &CheckRow, nullptr});
  FUZZ_REQUIRE(AllBaseCodes(picture));
  return 0;
}
