// Copy throughput of one large file, run by scripts/copy_speed.sh: registered
// only when VELONYX_COPY_DIR names a folder holding SRC/BIG.BIN.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fileops/copy_file.h"
#include "fileops/progress.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

void BM_CopyBigFile(benchmark::State& state, std::filesystem::path folder) {
  if (!GraphicsActive() && InitGraph(kMode640x480) != kGrOk) std::abort();
  DosSetDrives({{'C', folder}}, 'C');
  ComputeProgressWindow(110);
  const auto size = std::filesystem::file_size(folder / "SRC" / "BIG.BIN");
  for (auto _ : state) {
    SetCopySourcePath("C:\\SRC\\BIG.BIN");
    if (!CopyOneFile("C:\\DST\\BIG.BIN")) state.SkipWithError("copy failed");
    state.PauseTiming();
    std::filesystem::remove(folder / "DST" / "BIG.BIN");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  CloseGraph();
}

const bool registered = [] {
  const char* folder = std::getenv("VELONYX_COPY_DIR");
  if (folder != nullptr)
    benchmark::RegisterBenchmark("BM_CopyBigFile", BM_CopyBigFile, std::filesystem::path(folder))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  return true;
}();

}  // namespace
