// F5 in the headless file manager copying one large file, the program's own
// copy without a window (scripts/copy_speed.sh times the real window against
// cp): registered only when VELONYX_COPY_DIR names a folder whose SRC/ holds
// BIG.BIN and whose DST/ is empty. The time runs from the answer to the
// question until the file manager waits for its next key.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "shell/program.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_F5CopyBigFile(benchmark::State& state, std::filesystem::path folder) {
  const std::filesystem::path source = folder / "SRC" / "BIG.BIN";
  const std::filesystem::path copy = folder / "DST" / "BIG.BIN";
  const auto size = std::filesystem::file_size(source);
  for (auto _ : state) {
    HeadlessReset();
    DosSetDrives({{'C', folder / "SRC"}, {'D', folder / "DST"}}, 'C');
    // The right panel onto D:, BIG.BIN selected, F5, Enter; then Esc ends.
    const std::vector<std::string> presses = {std::string(kPressAltF2), "d",
                                              std::string(kPressIns),   std::string(kPressF5),
                                              std::string(kPressEnter), std::string(kPressEsc)};
    size_t next = 0;
    Clock::time_point start, end;
    HeadlessSetIdleHook([&] {
      if (next == 5) end = Clock::now();
      if (next >= presses.size()) return;
      if (next == 4) start = Clock::now();
      HeadlessPushKeys(presses[next++]);
    });
    std::string console;
    ConsoleSetCapture(&console);
    RunProgram({"/s1"});
    ConsoleSetCapture(nullptr);
    HeadlessSetIdleHook(nullptr);
    if (next != presses.size() || !std::filesystem::exists(copy) ||
        std::filesystem::file_size(copy) != size)
      state.SkipWithError("the copy was not made");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    std::filesystem::remove(copy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
}

const bool registered = [] {
  const char* folder = std::getenv("VELONYX_COPY_DIR");
  if (folder != nullptr)
    benchmark::RegisterBenchmark("BM_F5CopyBigFile", BM_F5CopyBigFile,
                                 std::filesystem::path(folder))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace
