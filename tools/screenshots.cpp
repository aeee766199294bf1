// Makes the README's screenshots with the program itself on the headless
// screen: the viewer, the file manager with its preview, and a dialog over it.
// The pictures shown are the project's own samples in a temporary folder
// mounted as drive C:. Each shot is a scripted run: keys at each wait for a
// key, the screen written as a PNG at the named wait.
//
// Usage: screenshots <output-folder>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "sample_pictures.h"
#include "shell/program.h"

namespace fs = std::filesystem;

namespace {

struct Step {
  std::string keys;      // pressed at this wait
  std::string snapshot;  // written before the keys, when not empty
};

struct Shot {
  std::vector<std::string> args;
  std::vector<Step> steps;
};

bool MakeFolder(const fs::path& root) {
  std::error_code error;
  fs::create_directories(root / "games", error);
  for (const SampleFile& sample : AllSamples()) {
    std::ofstream out(root / sample.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(sample.data.data()),
              static_cast<std::streamsize>(sample.data.size()));
    std::ofstream copy(root / "games" / sample.name, std::ios::binary);
    copy.write(reinterpret_cast<const char*>(sample.data.data()),
               static_cast<std::streamsize>(sample.data.size()));
    if (!out || !copy) return false;
  }
  return !error;
}

bool Run(const Shot& shot, const fs::path& out) {
  size_t next = 0;
  bool written = true;
  HeadlessSetIdleHook([&] {
    if (next >= shot.steps.size()) return;  // nothing queued: the program is closed
    const Step& step = shot.steps[next++];
    if (!step.snapshot.empty()) {
      written = HeadlessWritePng((out / step.snapshot).string()) && written;
      std::printf("%s\n", (out / step.snapshot).c_str());
    }
    HeadlessPushKeys(step.keys);
  });
  std::string console;
  ConsoleSetCapture(&console);
  const int code = RunProgram(shot.args);
  if (next != shot.steps.size())
    std::fprintf(stderr, "screenshots: %s ended with %d after %zu steps: %s\n",
                 shot.args.empty() ? "" : shot.args[0].c_str(), code, next, console.c_str());
  ConsoleSetCapture(nullptr);
  HeadlessSetIdleHook(nullptr);
  HeadlessReset();
  return written && next == shot.steps.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots <output-folder>\n");
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  std::error_code error;
  fs::create_directories(out, error);
  std::string pattern = (fs::temp_directory_path() / "velonyx-shots-XXXXXX").string();
  if (!mkdtemp(pattern.data()) || !MakeFolder(pattern)) {
    std::fprintf(stderr, "screenshots: cannot make the sample folder\n");
    return 1;
  }
  const fs::path root = pattern;
  // A bare name on the command line means a file of the folder the program
  // runs in: the sample folder is both that folder and drive C:.
  fs::current_path(root, error);
  DosSetDrives({{'C', root}}, 'C');

  // One press per wait (presses queued together would arrive as one key
  // string). In the sample folder the list is GAMES, then the files in name
  // order: the test card is the sixth entry.
  auto presses = [](std::vector<std::string_view> keys, size_t snapshotAt, const char* name) {
    std::vector<Step> steps;
    for (size_t i = 0; i < keys.size(); ++i)
      steps.push_back({std::string(keys[i]), i == snapshotAt ? name : ""});
    return steps;
  };
  const std::vector<std::string_view> toTestCard(5, kPressDown);
  auto then = [](std::vector<std::string_view> keys, std::vector<std::string_view> more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  const std::vector<Shot> shots = {
      {{"testcard.scr"}, presses({kPressEsc}, 0, "viewer.png")},
      {{"/v2"}, presses(then(toTestCard, {kPressF10}), 5, "file-manager.png")},
      {{"/v2"},
       presses(then(toTestCard, {kPressIns, kPressUp, kPressF4, kPressEsc, kPressF10}), 8,
               "convert-dialog.png")},
  };
  bool ok = true;
  for (const Shot& shot : shots) ok = Run(shot, out) && ok;
  fs::remove_all(root, error);
  if (!ok) std::fprintf(stderr, "screenshots: a run did not go as scripted\n");
  return ok ? 0 : 1;
}
