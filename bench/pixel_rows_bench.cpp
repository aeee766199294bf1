// The window's conversion of changed screen rows into 32-bit pixels, each way
// this processor has, on the rows a cursor key in the file manager changes:
// the x2 preview's 192 changed rows of 512 pixels, 192 rows of panel text,
// and 192 rows of random bytes (the worst case), each into a 640x480 image as
// the server's shared memory holds it. "ns/px" is the time a pixel.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sdl_pixel_rows.h"
#include "sample_screen_rows.h"

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480, kRows = 192;

struct RowSet {
  const char* name;
  ScreenRowShape shape;
  int left, width;  // the changed area's columns
};

constexpr RowSet kRowSets[] = {
    {"picture_x2", ScreenRowShape::PictureX2, 64, 512},
    {"panel_text", ScreenRowShape::PanelText, 0, 640},
    {"random", ScreenRowShape::Random, 0, 640},
};

void BM_ConvertRows(benchmark::State& state, RowConverter convert, RowSet set) {
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = static_cast<uint32_t>(i * 0x010203u) & 0xFFFFFFu;
  ColourPlanes planes;
  std::vector<uint8_t> screen(size_t{kScreenWidth} * kScreenHeight);
  for (int row = 0; row < kRows; ++row) {
    const std::vector<uint8_t> bytes = SampleScreenRow(set.shape, set.width, row + 1u);
    std::copy(bytes.begin(), bytes.end(),
              screen.begin() + static_cast<ptrdiff_t>(2 * row * kScreenWidth + set.left));
  }
  alignas(64) static uint32_t image[kScreenWidth * kScreenHeight];
  for (auto _ : state) {
    // As a frame does it: the table split, then every other row.
    SplitColours(colours, planes);
    for (int row = 0; row < kRows; ++row) {
      const size_t at = size_t{2} * row * kScreenWidth + set.left;
      convert(screen.data() + at, image + at, set.width, colours, planes);
    }
    benchmark::DoNotOptimize(image);
    benchmark::ClobberMemory();
  }
  state.counters["ns/px"] = benchmark::Counter(
      1e-9 * kRows * set.width,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
  for (const RowConversion& way : RowConversions()) {
    if (!way.available()) continue;
    for (const RowSet& set : kRowSets)
      benchmark::RegisterBenchmark(
          ("BM_ConvertRows/" + std::string(way.name) + "/" + set.name).c_str(), BM_ConvertRows,
          way.convert, set)
          ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
