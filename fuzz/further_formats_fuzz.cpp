// Fuzzes the further formats on bytes in memory: recognition by extension
// and size (and a +3DOS header), then the decoder the table names, or the
// one the first byte picks for a size no rule takes, under options from the
// last byte; checks the size of the picture and the codes it stores and draws.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/extra_formats.h"
#include "formats/formats.h"
#include "fuzz_support.h"

namespace {

constexpr std::array<const char*, 13> kExtensions = {
    "scr", "img", "mg1", "mg2", "mg4", "mg8", "mlt", "ifl", "bsc", "bmc4", "atr", "53c", "3"};
constexpr int kExtraFormats = static_cast<int>(ExtraFormat::AttributesOnly) + 1;

DecodedPicture picture;

void Check(ExtraFormat format, std::span<const uint8_t> data, const ScrDecodeOptions& options) {
  std::string tag;
  if (!DecodeExtraFormat(format, data, options, picture, tag)) {
    FUZZ_REQUIRE(format == ExtraFormat::MultiArtist);
    return;
  }
  FUZZ_REQUIRE(picture.width > 0 && picture.height > 0);
  FUZZ_REQUIRE(picture.width <= 512 && picture.height <= 384);
  const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  FUZZ_REQUIRE(picture.shown.size() == pixels && picture.still.size() == pixels);
  FUZZ_REQUIRE(AllScreenCodes(picture.shown));
  for (uint8_t code : picture.still) {
    switch (picture.colours) {
      case PictureColours::Spectrum:
        FUZZ_REQUIRE(code >= kBaseCode && code < kFlashCode);
        break;
      case PictureColours::UlaPlus:
        FUZZ_REQUIRE(code >= kOwnColourCode && code < kOwnColourCode + kUlaPlusEntries);
        break;
      case PictureColours::Blend:
        FUZZ_REQUIRE(code >= kBaseCode && code < kOwnColourCode + 120);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65535) return 0;
  const std::span<const uint8_t> file(data, size);
  const auto size32 = static_cast<uint32_t>(size);
  const uint8_t optionBits = size > 0 ? data[size - 1] : 0;
  const ScrDecodeOptions options = {(optionBits & 1) != 0, (optionBits & 2) != 0,
                                    static_cast<uint8_t>((optionBits >> 2) % 3)};
  const bool plus3 = HasPlus3Header(file);
  bool decoded = false;
  for (const char* extension : kExtensions) {
    const PictureKind kind = RecognizeExtension(extension, size32, plus3);
    if (kind.format == PictureFormat::None) continue;
    FUZZ_REQUIRE(kind.dataOffset == 0 || kind.dataOffset == kPlus3HeaderSize);
    FUZZ_REQUIRE(kind.dataOffset < size || kind.format != PictureFormat::Extra);
    if (kind.format != PictureFormat::Extra) continue;
    Check(kind.extra, file.subspan(kind.dataOffset), options);
    decoded = true;
    break;
  }
  if (!decoded && size > 0)
    Check(static_cast<ExtraFormat>(data[0] % kExtraFormats), file.subspan(1), options);
  return 0;
}
