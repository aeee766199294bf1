// Loading and drawing pictures through the headless backend: a 6912-byte SCR
// at scales 1 and 2 (target at scale 2: under 0.3 ms), and an XPC file; and
// the decoders alone on bytes in memory, the work of one fuzzing run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "formats/scr.h"
#include "formats/xpic.h"
#include "picture/engine.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// A picture whose every byte differs from its neighbours, with every attribute
// (FLASH included) somewhere.
std::vector<uint8_t> PictureBytes(size_t size) {
  std::vector<uint8_t> b(size);
  // The step 167 is odd, so each run of 256 bytes holds every value once, and i / 256 shifts the
  // next run by one: byte 1 is 167, byte 2 is 334 - 256 = 78, byte 256 is 1 where byte 0 was 0.
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 167 + i / 256);
  return b;
}

// Ties the temporary folder, drive C:, the graphics screen and the picture engine to one scope;
// the destructor stops the engine before it closes the screen, the reverse of the start.
struct BenchScreen {
  std::filesystem::path dir;
  BenchScreen() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velonyx-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so dir can take the pattern
    // only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    Write("PIC.SCR", PictureBytes(kScrFullSize));
    Write("PIC.XPC", PictureBytes(kXpicSize));
    DosSetDrives({{'C', dir}}, 'C');
    if (InitGraph(kMode640x480) != kGrOk) std::abort();
    StartPictureEngine();
  }
  ~BenchScreen() {
    StopPictureEngine();
    CloseGraph();
    std::filesystem::remove_all(dir);
  }
  void Write(const char* name, const std::vector<uint8_t>& bytes) const {
    // The stream is a temporary, closed at the end of this statement, so the bytes are out before
    // a picture is loaded.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
};

void BM_LoadPicture(benchmark::State& state, const char* name, uint8_t scale) {
  // Built outside the loop, so writing the files and starting the engine are not timed.
  BenchScreen screen;
  for (auto _ : state) {
    if (!LoadPicture(-1, -1, name, scale)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(GetPixel(320, 240));
  }
}

BENCHMARK_CAPTURE(BM_LoadPicture, Scr_x1, "PIC.SCR", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPicture, Scr_x2, "PIC.SCR", 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPicture, Xpc_x1, "PIC.XPC", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPicture, Xpc_x2, "PIC.XPC", 2)->Unit(benchmark::kMicrosecond);

void BM_DecodeScr(benchmark::State& state) {
  const std::vector<uint8_t> file = PictureBytes(kScrFullSize);
  std::array<uint8_t, kScrBitmapSize> bitmap;
  std::array<uint8_t, kScrAttrBytes> attrs;
  std::vector<uint8_t> picture(kPictureBytes);
  for (auto _ : state) {
    // Both arrays start uninitialised, so the split has to come before the decode; it is timed
    // with it.
    SplitScrBytes(file, bitmap, attrs);
    DecodeScr(bitmap, attrs, {}, std::span<uint8_t, kPictureBytes>(picture));
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_DecodeScr)->Unit(benchmark::kMicrosecond);

void BM_DecodeXpic(benchmark::State& state) {
  const std::vector<uint8_t> planes = PictureBytes(kXpicSize);
  std::vector<uint8_t> picture(kPictureBytes);
  for (auto _ : state) {
    // The fixed-extent span needs exactly kPlanesBytes elements, so kXpicSize must equal that.
    DecodeXpicPlanes(std::span<const uint8_t, kPlanesBytes>(planes), true, false,
                     std::span<uint8_t, kPictureBytes>(picture));
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_DecodeXpic)->Unit(benchmark::kMicrosecond);

}  // namespace
