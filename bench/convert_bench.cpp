// The converter for scripts: encoding the test card as PNG and GIF, and one
// whole conversion of an SCR file to PNG as `velonyx --convert png` makes it
// (read, decode, encode, safe replace). scripts/convert_speed.sh times the
// real binary on 1000 files against ImageMagick and cp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/cli_convert.h"
#include "convert/cli_encode.h"
#include "convert/cli_frames.h"
#include "formats/formats.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "sample_pictures.h"

namespace {

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velonyx-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// The test card loaded into the engine, as the converter sees it.
struct LoadedCard {
  std::filesystem::path dir = MakeTempDir();
  ScreenCodes codes;
  std::vector<PaletteBytes> phases{1};
  LoadedCard() {
    const Bytes card = TestCardScr();
    std::ofstream(dir / "CARD.SCR", std::ios::binary)
        .write(reinterpret_cast<const char*>(card.data()),
               static_cast<std::streamsize>(card.size()));
    DosSetDrives({{'C', dir}}, 'C');
    StartPictureEngine();
    if (!LoadPicture(-1, 47, "CARD.SCR", 1)) std::abort();
    StillScreenCodes(codes);
    ReadPalette(phases[0]);
  }
  ~LoadedCard() {
    StopPictureEngine();
    std::filesystem::remove_all(dir);
    DosInitDrives();
  }
};

void BM_FramesAndPng(benchmark::State& state) {
  LoadedCard card;
  IndexedFrames frames;
  std::vector<uint8_t> file;
  for (auto _ : state) {
    StillScreenCodes(card.codes);
    BuildFrames(card.codes, card.phases, 1, frames);
    if (!EncodePng(frames, file)) state.SkipWithError("encoding failed");
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_FramesAndPng)->Unit(benchmark::kMicrosecond);

void BM_FramesAndGif(benchmark::State& state) {
  LoadedCard card;
  IndexedFrames frames;
  std::vector<uint8_t> file;
  for (auto _ : state) {
    BuildFrames(card.codes, card.phases, 1, frames);
    if (!EncodeGif(frames, file)) state.SkipWithError("encoding failed");
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_FramesAndGif)->Unit(benchmark::kMicrosecond);

// One file through the whole converter, the target replaced each time.
void BM_ConvertScrToPng(benchmark::State& state) {
  const std::filesystem::path dir = MakeTempDir();
  const Bytes card = TestCardScr();
  const std::filesystem::path source = dir / "card.scr";
  std::ofstream(source, std::ios::binary)
      .write(reinterpret_cast<const char*>(card.data()), static_cast<std::streamsize>(card.size()));
  DosSetDrives({{'C', dir}}, 'C');
  for (auto _ : state)
    if (RunConvertCommand({"png", "--force", source.string()}) != 0)
      state.SkipWithError("conversion failed");
  std::filesystem::remove_all(dir);
  DosInitDrives();
}
BENCHMARK(BM_ConvertScrToPng)->Unit(benchmark::kMicrosecond);

}  // namespace
