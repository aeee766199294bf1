// Times a batch conversion through the whole program on the headless screen:
// the file manager started in a folder, every file selected with "*", F4,
// Enter on "to BMP", then F10. With --make it first writes the folder: N
// copies of the test card, each with a few bytes of its own.
//
// Usage: convert_bench --make <folder> <count>
//        convert_bench <folder>      prints the milliseconds of the run
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "sample_pictures.h"
#include "shell/program.h"

namespace {

int MakeFolder(const std::filesystem::path& folder, int count) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  Bytes card = TestCardScr();
  for (int i = 0; i < count; ++i) {
    card[0] = static_cast<uint8_t>(i);
    card[1] = static_cast<uint8_t>(i >> 8);
    char name[16];
    std::snprintf(name, sizeof name, "P%04d.SCR", i);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(card.data()), static_cast<std::streamsize>(card.size()));
    if (!out) return 1;
  }
  return 0;
}

int Convert(const std::filesystem::path& folder) {
  DosSetDrives({{'C', folder}}, 'C');
  if (DosChDir("C:\\") != kDosOk) return 1;
  // One key press at each wait of the file manager: select all, the Convert
  // dialog, its first row; then leave.
  const std::vector<std::string> presses = {"*", std::string(kPressF4), std::string(kPressEnter),
                                            std::string(kPressF10)};
  size_t next = 0;
  HeadlessSetIdleHook([&] {
    if (next < presses.size()) HeadlessPushKeys(presses[next++]);
  });
  const auto start = std::chrono::steady_clock::now();
  RunProgram({"/s1"});
  const auto end = std::chrono::steady_clock::now();
  HeadlessSetIdleHook(nullptr);
  if (next != presses.size()) return 1;
  std::printf("%.1f\n", std::chrono::duration<double, std::milli>(end - start).count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--make") return MakeFolder(argv[2], std::atoi(argv[3]));
  if (argc == 2) return Convert(argv[1]);
  std::fprintf(stderr, "usage: convert_bench --make <folder> <count> | convert_bench <folder>\n");
  return 2;
}
