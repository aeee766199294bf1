// The window's conversion of changed screen rows into 32-bit pixels, each way
// this processor has, on the rows a cursor key in the file manager changes:
// the x2 preview's 192 changed rows of 512 pixels (its area on a 64-byte line
// and, as an area of 8-pixel tiles may start, half a line off), 192 rows of
// panel text, and 192 rows of random bytes (the worst case), each into a
// 640x480 image as the server's shared memory holds it, hot in the cache or
// cold. "per_pixel" is the time a pixel (ps picoseconds, ns nanoseconds).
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
    {"picture_x2_half_line", ScreenRowShape::PictureX2, 72, 512},
    {"panel_text", ScreenRowShape::PanelText, 0, 640},
    {"random", ScreenRowShape::Random, 0, 640},
};

void BM_ConvertRows(benchmark::State& state, RowConverter convert, RowSet set, bool cold) {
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
  // Hot: one image, in the cache from the round before. Cold: a round of
  // images larger than the last-level cache, as memory that another
  // process (the server) read last.
  const size_t images = cold ? 48 : 1;
  const size_t imageWords = size_t{kScreenWidth} * kScreenHeight;
  std::vector<uint32_t> memory(images * imageWords + 16, 1);
  uint32_t* first = memory.data() + (16 - reinterpret_cast<uintptr_t>(memory.data()) % 64 / 4) % 16;
  size_t next = 0;
  for (auto _ : state) {
    uint32_t* image = first + next * imageWords;
    next = (next + 1) % images;
    // As a frame does it: the table split, then every other row.
    SplitColours(colours, planes);
    for (int row = 0; row < kRows; ++row) {
      const size_t at = size_t{2} * row * kScreenWidth + set.left;
      convert(screen.data() + at, image + at, set.width, colours, planes);
    }
    benchmark::DoNotOptimize(image);
    benchmark::ClobberMemory();
  }
  state.counters["per_pixel"] = benchmark::Counter(
      static_cast<double>(kRows) * set.width,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
  for (const RowConversion& way : RowConversions()) {
    if (!way.available()) continue;
    for (const RowSet& set : kRowSets)
      for (const bool cold : {false, true})
        benchmark::RegisterBenchmark(
            ("BM_ConvertRows/" + std::string(way.name) + "/" + set.name + (cold ? "/cold" : "/hot"))
                .c_str(),
            BM_ConvertRows, way.convert, set, cold)
            ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
