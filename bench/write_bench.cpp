// Loading and drawing a 16-colour BMP, and writing one (target: a BMP written
// in under 0.5 ms), on the headless screen with files in a temporary folder;
// and the writers' encoders alone, in memory.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/bmp.h"
#include "formats/formats.h"
#include "formats/scr.h"
#include "formats/xpic.h"
#include "picture/engine.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// A 640x480 screen, the engine running, drive C: on a fresh temporary folder
// and a 16-colour picture in all base colours in the picture buffer.
class PictureFiles {
 public:
  PictureFiles() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velonyx-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    if (!GraphicsActive() && InitGraph(kMode640x480) != kGrOk) std::abort();
    StartPictureEngine();
    DosSetDrives({{'C', root_}}, 'C');
    for (int x = 0; x < kPictureWidth; ++x)
      for (int y = 0; y < kPictureHeight; ++y)
        PicturePixel(x, y) = static_cast<uint8_t>(kBaseCode + (x / 5 + 3 * y) % 16);
    Engine().formatTag = "scr";
  }
  ~PictureFiles() {
    StopPictureEngine();
    CloseGraph();
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

 private:
  std::filesystem::path root_;
};

void BM_LoadBmp16(benchmark::State& state) {
  PictureFiles files;
  if (!WriteBmp16("PIC16.BMP")) state.SkipWithError("could not write the picture");
  for (auto _ : state) {
    Engine().formatTag = "scr";  // no clearing: the first 16-colour picture shown
    if (!LoadBmp(-1, -1, "PIC16.BMP", 1)) state.SkipWithError("not loaded");
  }
}
BENCHMARK(BM_LoadBmp16)->Unit(benchmark::kMillisecond);

void BM_WriteBmp16(benchmark::State& state) {
  PictureFiles files;
  for (auto _ : state) {
    if (!WriteBmp16("OUT.BMP")) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_WriteBmp16)->Unit(benchmark::kMillisecond);

// A picture in all sixteen base codes, column by column.
std::array<uint8_t, kPictureBytes> SixteenColours() {
  std::array<uint8_t, kPictureBytes> picture;
  for (size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<uint8_t>(kBaseCode + (i / 7 + i / 192) % 16);
  return picture;
}

void BM_EncodeBmp16(benchmark::State& state) {
  const std::array<uint8_t, kPictureBytes> picture = SixteenColours();
  const std::array<uint8_t, kBmp16QuadsBytes> quads{};
  std::array<uint8_t, kBmp16Size> file;
  for (auto _ : state) {
    EncodeBmp16(picture, quads, file);
    benchmark::DoNotOptimize(file.data());
  }
}
BENCHMARK(BM_EncodeBmp16)->Unit(benchmark::kMicrosecond);

void BM_EncodePlanesAndBitmap(benchmark::State& state) {
  const std::array<uint8_t, kPictureBytes> picture = SixteenColours();
  std::array<uint8_t, kPlanesBytes> planes, swapped;
  std::array<uint8_t, kScrBitmapSize> bitmap;
  for (auto _ : state) {
    EncodeXpvPlanes(picture, planes);
    SwapPlaneRowOrder(planes, swapped);
    EncodeScrBitmap(picture, bitmap);
    benchmark::DoNotOptimize(swapped.data());
    benchmark::DoNotOptimize(bitmap.data());
  }
}
BENCHMARK(BM_EncodePlanesAndBitmap)->Unit(benchmark::kMicrosecond);

}  // namespace
