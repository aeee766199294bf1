// The file manager's panel work on the headless screen: reading, sorting and
// drawing a panel of 2500 long host names (target: under 20 ms), first for a
// folder never listed before and then read again as F2 does; and one Down key
// with its x2 preview of an SCR through the dispatcher (target: under 1 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "panels/cursor.h"
#include "panels/panel.h"
#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "shell/dispatch.h"
#include "ui/main_screen.h"

namespace {

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velonyx-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void WriteFile(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// 2500 long names, a tenth of them 6912-byte pictures, the rest small files.
void FillLongNames(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::vector<char> picture(6912, 0x55), small(10, 'x');
  for (int i = 0; i < 2500; ++i)
    WriteFile(dir / ("A long picture file name number " + std::to_string(i) + ".scr"),
              i % 10 == 0 ? picture : small);
}

// An SCR with FLASH cells and every colour in its attributes.
std::vector<char> PatternScr() {
  std::vector<char> bytes(6912);
  for (int i = 0; i < 6144; ++i) bytes[i] = static_cast<char>(i * 37);
  for (int i = 0; i < 768; ++i) bytes[6144 + i] = static_cast<char>(i * 13);
  return bytes;
}

struct Screen {
  Screen() {
    HeadlessReset();
    InitGraph(kMode640x480);
    StartPictureEngine();
  }
  ~Screen() {
    StopPictureEngine();
    CloseGraph();
    DosInitDrives();
  }
};

void ReadSortDraw(Panel& panel) {
  ReadPanel(panel);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
}

void BM_ReadSortDrawNewFolder(benchmark::State& state) {
  Screen screen;
  const std::filesystem::path base = MakeTempDir();
  Panel& panel = Panels()[0];
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path dir = base / ("run" + std::to_string(run++));
    FillLongNames(dir);
    DosSetDrives({{'C', dir}}, 'C');
    InitPanel(panel);
    LayOutPanels();
    state.ResumeTiming();

    ReadSortDraw(panel);

    state.PauseTiming();
    if (panel.count != 2500) state.SkipWithError("listing incomplete");
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  FreePanel(panel);
  std::filesystem::remove_all(base);
}
BENCHMARK(BM_ReadSortDrawNewFolder)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadSortDrawAgain(benchmark::State& state) {
  Screen screen;
  const std::filesystem::path base = MakeTempDir();
  FillLongNames(base);
  DosSetDrives({{'C', base}}, 'C');
  Panel& panel = Panels()[0];
  InitPanel(panel);
  LayOutPanels();
  ReadPanel(panel);
  for (auto _ : state) ReadSortDraw(panel);
  if (panel.count != 2500) state.SkipWithError("listing incomplete");
  FreePanel(panel);
  std::filesystem::remove_all(base);
}
BENCHMARK(BM_ReadSortDrawAgain)->Unit(benchmark::kMillisecond);

// Down through a folder of SCR files with the x2 preview, as the user presses
// it: the cursor bar moves and the next picture is read and drawn.
void BM_DownWithLargeScrPreview(benchmark::State& state) {
  Screen screen;
  const std::filesystem::path base = MakeTempDir();
  const std::vector<char> scr = PatternScr();
  for (int i = 0; i < 30; ++i) WriteFile(base / ("PIC" + std::to_string(10 + i) + ".SCR"), scr);
  DosSetDrives({{'C', base}}, 'C');
  View() = ViewState{};
  View().screenSize = 1;
  for (Panel& panel : Panels()) {
    InitPanel(panel);
    ReadPanel(panel);
  }
  RedrawScreen();
  Panel& panel = Panels()[0];
  const std::string down(kPressDown);
  for (auto _ : state) {
    if (panel.cursor == panel.count) {
      state.PauseTiming();
      panel.cursor = 1;
      DrawPanelList(panel);
      state.ResumeTiming();
    }
    Dispatch(down, panel);
  }
  if (Engine().formatTag != "scr" || View().previewX != 125)
    state.SkipWithError("no x2 SCR preview");
  for (Panel& p : Panels()) FreePanel(p);
  std::filesystem::remove_all(base);
}
BENCHMARK(BM_DownWithLargeScrPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
