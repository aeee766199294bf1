// Directory listing and name lookup over the host file system: a directory of
// long-named files listed through find first/next and each name then looked
// up once (target: well under 20 ms for 2500 files), the same folder listed
// again, and single lookups in directories of growing size (target: the same
// time whatever the size).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace {

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velonyx-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// A fresh directory of long-named files: its names have not been seen yet.
std::filesystem::path FillDirectory(const std::filesystem::path& base, int run, int files) {
  std::filesystem::path dir = base / ("run" + std::to_string(run));
  std::filesystem::create_directories(dir);
  for (int i = 0; i < files; ++i) {
    std::ofstream(dir / ("A long picture file name number " + std::to_string(i) + ".scr")) << "x";
  }
  return dir;
}

void BM_ListThenLookUpEach(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  std::filesystem::path base = MakeTempDir();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::path dir = FillDirectory(base, run++, files);
    DosSetDrives({{'C', dir}}, 'C');
    std::vector<std::string> names;
    names.reserve(files);
    state.ResumeTiming();

    DosSearch search;
    for (uint16_t status = DosFindFirst("*.*", kAttrAnyFile, search); status == kDosOk;
         status = DosFindNext(search))
      names.push_back(search.name);
    for (const std::string& name : names) {
      uint8_t attr = 0;
      if (DosGetAttr(name, attr) != kDosOk) state.SkipWithError("a listed name was not found");
    }

    state.PauseTiming();
    if (static_cast<int>(names.size()) != files) state.SkipWithError("listing incomplete");
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(base);
  DosInitDrives();
}
BENCHMARK(BM_ListThenLookUpEach)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(10);

// A panel's re-read: the same folder of long names listed again and again,
// read from the host every time (target: well under 20 ms for 2500 files).
void BM_ListAgain(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  std::filesystem::path base = MakeTempDir();
  std::filesystem::path dir = FillDirectory(base, 0, files);
  DosSetDrives({{'C', dir}}, 'C');
  for (auto _ : state) {
    int listed = 0;
    DosSearch search;
    for (uint16_t status = DosFindFirst("*.*", kAttrAnyFile, search); status == kDosOk;
         status = DosFindNext(search))
      ++listed;
    if (listed != files) state.SkipWithError("listing incomplete");
  }
  std::filesystem::remove_all(base);
  DosInitDrives();
}
BENCHMARK(BM_ListAgain)->Arg(2500)->Unit(benchmark::kMillisecond);

void BM_SingleLookup(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  std::filesystem::path base = MakeTempDir();
  std::filesystem::path dir = FillDirectory(base, 0, files);
  DosSetDrives({{'C', dir}}, 'C');
  std::vector<std::string> names;
  DosSearch search;
  for (uint16_t status = DosFindFirst("*.*", kAttrAnyFile, search); status == kDosOk;
       status = DosFindNext(search))
    names.push_back(search.name);
  size_t next = 0;
  for (auto _ : state) {
    uint8_t attr = 0;
    benchmark::DoNotOptimize(DosGetAttr(names[next], attr));
    next = (next + 1) % names.size();
  }
  std::filesystem::remove_all(base);
  DosInitDrives();
}
BENCHMARK(BM_SingleLookup)->Arg(100)->Arg(2500)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
