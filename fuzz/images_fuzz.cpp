// Fuzzes the converter's PNG and GIF path on bytes in memory: recognition by
// extension and size, the decoder, the frames at a scale and the encoder, as
// "--convert png|gif" runs them, also for a file that arrived shorter than
// its size says (one that shrank while it was read). Every picture the
// viewer takes gives an image of its size times the scale; nothing else does.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "convert/cli_image.h"
#include "fuzz_support.h"

namespace {

constexpr std::array<std::string_view, 16> kExtensions = {
    ".scr", ".xpc", ".xpv", ".bmp", ".img", ".mg1", ".mg2", ".mg4",
    ".mg8", ".mlt", ".ifl", ".bsc", ".bmc4", ".atr", ".3",  ".$c"};
// The sizes pictures come in, and 0: the bytes' own count.
constexpr std::array<uint32_t, 16> kSizes = {0,     6144,  6912,  6913,  6929,  6976,  7040,  9216,
                                             11136, 11904, 12288, 12289, 13824, 18432, 6206,  24694};

bool StartsWith(const std::vector<uint8_t>& bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const auto scratch = std::make_unique<ImageScratch>();
  // Byte 0: extension and claimed size; byte 1: kind, scale, display options.
  const std::string_view extension = kExtensions[data[0] & 0x0F];
  const uint32_t claimed = kSizes[data[0] >> 4];
  const ImageKind kind = (data[1] & 1) ? ImageKind::Gif : ImageKind::Png;
  // Mostly 1, which is fast; the larger scales now and then.
  constexpr std::array<int, 8> kScales = {1, 1, 1, 1, 1, 1, 2, 8};
  const int scale = kScales[data[1] >> 1 & 7];
  ImageStart start;
  start.attr = (data[1] & 0x10) == 0;
  start.inverse = (data[1] & 0x20) != 0;
  start.flashMode = data[1] >> 6 & 1;
  start.color = (data[1] & 0x80) == 0;
  for (size_t i = 0; i < start.still.size(); ++i) {
    start.still[i] = static_cast<uint8_t>(i * 7 % 64);
    start.swapped[i] = static_cast<uint8_t>(i * 11 % 64);
  }
  const size_t count = std::min(size - 2, scratch->file.size());
  std::copy(data + 2, data + 2 + count, scratch->file.begin());
  // A claimed size below the bytes' count is no read that can happen.
  const uint64_t fileSize = claimed == 0 || claimed < count ? count : claimed;
  const ImageMade made = MakeImage(start, kind, scale, count, fileSize, extension, *scratch);
  FUZZ_REQUIRE(made != ImageMade::EncoderFailed);
  if (made != ImageMade::Made) {
    FUZZ_REQUIRE(scratch->image.empty());
    return 0;
  }
  const IndexedFrames& frames = scratch->frames;
  FUZZ_REQUIRE(frames.width % scale == 0 && frames.height % scale == 0);
  FUZZ_REQUIRE(frames.width / scale >= 256 && frames.width / scale <= 512);
  FUZZ_REQUIRE(frames.height / scale >= 192 && frames.height / scale <= 384);
  FUZZ_REQUIRE(!frames.frames.empty() && frames.frames.size() <= 2);
  FUZZ_REQUIRE(kind == ImageKind::Gif || frames.frames.size() == 1);
  FUZZ_REQUIRE(frames.colours.size() <= 256);
  for (const std::vector<uint8_t>& frame : frames.frames) {
    FUZZ_REQUIRE(frame.size() == static_cast<size_t>(frames.width) * frames.height);
    FUZZ_REQUIRE(*std::max_element(frame.begin(), frame.end()) < frames.colours.size());
  }
  FUZZ_REQUIRE(kind == ImageKind::Gif ? StartsWith(scratch->image, "GIF8")
                                      : StartsWith(scratch->image, "\x89PNG\r\n\x1a\n"));
  return 0;
}
