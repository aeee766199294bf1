// The real program under a virtual X display: started without a file name in
// a folder of pictures it runs the file manager; Down keys sent to its window
// move the cursor and the preview area between the panels shows each picture
// in the Spectrum's colours; Esc ends it with exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "sample_pictures.h"
#include "xvfb_display.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The x1 preview's top-left corner on the 640x480 screen.
constexpr int kPreviewX = 191, kPreviewY = 143;

// Output of a shell command, or "" when it failed.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pclose(pipe) != 0) out.clear();
  }
  return out;
}

// The colour a base code 0x70 + n shows: bit 3 bright, 2 red, 1 green, 0 blue;
// the 6-bit levels 49 and 63 appear as 199 and 255.
Rgb BaseColour(uint8_t code) {
  const int n = code - 0x70;
  const uint8_t level = (n & 8) ? 255 : 199;
  return {static_cast<uint8_t>((n & 4) ? level : 0), static_cast<uint8_t>((n & 2) ? level : 0),
          static_cast<uint8_t>((n & 1) ? level : 0)};
}

// Base code of test card pixel (x, y), or 0 for a FLASH cell (it blinks).
uint8_t CardCode(const Bytes& card, int x, int y) {
  static const uint8_t kColourMap[16] = {0x70, 0x71, 0x74, 0x75, 0x72, 0x73, 0x76, 0x77,
                                         0x78, 0x79, 0x7C, 0x7D, 0x7A, 0x7B, 0x7E, 0x7F};
  const int offset = 2048 * (y / 64) + 256 * (y % 8) + 32 * ((y % 64) / 8) + x / 8;
  const bool ink = card[offset] & (0x80 >> (x % 8));
  const uint8_t attr = card[6144 + 32 * (y / 8) + x / 8];
  if (attr & 0x80) return 0;
  return kColourMap[(ink ? attr & 7 : (attr >> 3) & 7) + 8 * ((attr >> 6) & 1)];
}

struct Window {
  std::string id;
  int x = 0, y = 0, factor = 1;
};

class FileManagerWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = StartXvfb(error_); }
  static void TearDownTestSuite() { StopXvfb(); }

  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb cannot start: " << error_;
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velonyx-fmwin-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Write("RED.SCR", [] {
      Bytes red(6912, 0xFF);
      std::fill(red.begin() + 6144, red.end(), 2);  // red ink everywhere
      return red;
    }());
    Write("TESTCARD.SCR", TestCardScr());
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void Write(const std::string& name, const Bytes& bytes) {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // Starts the program in the folder, as a user would: no file name, x1 preview.
  void Start() {
    const std::string program = VELONYX_BINARY;
    const std::string displayVar = "DISPLAY=" + display_;
    // The folder is no drive's root, so its listing starts with "..".
    std::vector<std::string> env = {displayVar, "SDL_VIDEODRIVER=x11", "HOME=/nonexistent"};
    // A sanitizer build of the program needs the run's sanitizer settings.
    for (const char* name :
         {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LD_PRELOAD"})
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* argv[] = {program.c_str(), "/s1", nullptr};
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                          envp.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::current_path(here);
  }

  // The program's window and where its 640x480 screen lies on the display.
  bool FindWindow(Window& window) {
    const std::string env = "DISPLAY=" + display_ + " ";
    for (auto deadline = Clock::now() + 10s; Clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
      window.id = Shell(env + "xdotool search --name '^Velonyx$' 2>/dev/null | head -1");
      if (window.id.empty()) continue;
      window.id.pop_back();  // the newline
      const std::string geometry = Shell(env + "xdotool getwindowgeometry --shell " + window.id);
      int width = 0, height = 0;
      if (sscanf(geometry.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &window.x, &window.y,
                 &width, &height) == 4 &&
          width >= 640) {
        window.factor = std::min(width / 640, height / 480);
        // A whole factor leaves no border; a window larger than that centres it.
        window.x += (width - 640 * window.factor) / 2;
        window.y += (height - 480 * window.factor) / 2;
        return true;
      }
    }
    return false;
  }

  void Press(const Window& window, const std::string& key) {
    Shell("DISPLAY=" + display_ + " xdotool key --window " + window.id + " " + key +
          " 2>/dev/null");
  }

  // Takes screenshots until every sampled preview pixel shows the colour
  // `expected` gives it (FLASH cells, given as black, are skipped), for at
  // most 5 seconds; the reason when it never does.
  template <typename Expected>
  std::string WaitForPreview(const Window& window, Expected expected) {
    std::string failure;
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
      Screenshot shot;
      if (!TakeScreenshot(display_, shot, failure)) return failure;
      failure.clear();
      for (int y = 0; y < 192 && failure.empty(); y += 5)
        for (int x = 0; x < 256 && failure.empty(); x += 3) {
          const uint8_t code = expected(x, y);
          if (code == 0) continue;
          const int sx = window.x + window.factor * (kPreviewX + x) + window.factor / 2;
          const int sy = window.y + window.factor * (kPreviewY + y) + window.factor / 2;
          const Rgb seen = shot.At(sx, sy), want = BaseColour(code);
          if (!(seen == want))
            failure = "picture pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                      std::to_string(seen.r) + "," + std::to_string(seen.g) + "," +
                      std::to_string(seen.b) + ", not " + std::to_string(want.r) + "," +
                      std::to_string(want.g) + "," + std::to_string(want.b);
        }
      if (failure.empty()) return "";
    }
    return failure;
  }

  // The exit code, or -1 when the program did not end within 5 seconds.
  int WaitForExit() {
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;
         std::this_thread::sleep_for(50ms)) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
    }
    return -1;
  }

  static std::string display_, error_;
  std::filesystem::path folder_;
  pid_t pid_ = -1;
};

std::string FileManagerWindow::display_, FileManagerWindow::error_;

TEST_F(FileManagerWindow, DownKeysPreviewEachPictureAndEscEnds) {
  Start();
  Window window;
  ASSERT_TRUE(FindWindow(window)) << "no window appeared";
  const Bytes card = TestCardScr();
  Press(window, "Down");  // onto RED.SCR
  EXPECT_EQ(WaitForPreview(window, [](int, int) { return uint8_t{0x74}; }), "");
  Press(window, "Down");  // onto TESTCARD.SCR
  EXPECT_EQ(WaitForPreview(window, [&](int x, int y) { return CardCode(card, x, y); }), "");
  Press(window, "Escape");
  EXPECT_EQ(WaitForExit(), 0);
}

}  // namespace
