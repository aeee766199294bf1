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

#include "sample_containers.h"
#include "sample_pictures.h"
#include "xvfb_display.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The x1 preview's top-left corner on the 640x480 screen.
constexpr int kPreviewX = 191, kPreviewY = 143;

std::string Shell(const std::string& command) { return CommandOutput(command); }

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
    std::filesystem::remove_all(ConfigRoot(), ignored);
  }

  std::string ConfigRoot() const { return folder_.string() + "-config"; }

  void Write(const std::string& name, const Bytes& bytes) {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // Starts the program in the folder, as a user would: no file name, x1
  // preview, unless other arguments are given.
  void Start(std::vector<std::string> args = {"/s1"}) {
    const std::string program = VELONYX_BINARY;
    const std::string displayVar = "DISPLAY=" + display_;
    // The folder is no drive's root, so its listing starts with "..".
    // Fresh settings for every start: the panel folders an earlier run (or
    // row, or another test run of the machine's, as root makes /nonexistent)
    // remembered must not move it.
    const std::string configVar =
        "XDG_CONFIG_HOME=" + ConfigRoot() + "/" + std::to_string(starts_++);
    std::vector<std::string> env = {displayVar, "SDL_VIDEODRIVER=x11", "HOME=/nonexistent",
                                    configVar};
    // A sanitizer build of the program needs the run's sanitizer settings.
    for (const char* name :
         {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LD_PRELOAD"})
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(runIn_.empty() ? folder_ : runIn_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::current_path(here);
  }

  // The program's window and where its 640x480 screen lies on the display.
  bool FindWindow(Window& window) {
    const std::string env = "DISPLAY=" + display_ + " ";
    for (auto deadline = Clock::now() + 10s; Clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
      window.id = Shell(env + "xdotool search --name '^Velonyx( |$)' 2>/dev/null | head -1");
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

  // The keys go one at a time, as typed: the program drops keys typed ahead
  // of each of its waits.
  void Type(const Window& window, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      Press(window, key);
      std::this_thread::sleep_for(400ms);
    }
  }

  // Whether the file `name` of the run's folder reaches `size` bytes within 5 seconds.
  bool WaitForFile(const std::string& name, uintmax_t size) {
    const std::filesystem::path path = (runIn_.empty() ? folder_ : runIn_) / name;
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
      std::error_code error;
      if (std::filesystem::file_size(path, error) == size && !error) return true;
    }
    return false;
  }

  // Non-black pixels of the screen rectangle (left, top)-(right, bottom).
  long Painted(const Window& window, int left, int top, int right, int bottom) {
    Screenshot shot;
    std::string error;
    if (!TakeScreenshot(display_, shot, error)) return -1;
    long count = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        count += !(shot.At(window.x + window.factor * x, window.y + window.factor * y) == Rgb{});
    return count;
  }

  // A display of its own for the next start: an X server that earlier
  // programs of the suite used may hand keys to a window of an ended one.
  void FreshDisplay() {
    StopXvfb();
    display_ = StartXvfb(error_);
    ASSERT_FALSE(display_.empty()) << error_;
  }

  // Whether the program is still running; when it has ended it is reaped.
  bool StillRunning() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }

  static std::string display_, error_;
  std::filesystem::path folder_;
  std::filesystem::path runIn_;  // where Start runs the program, when not folder_
  pid_t pid_ = -1;
  int starts_ = 0;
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

TEST_F(FileManagerWindow, ATapeOpensAsAFolderAndF5TakesAScreenOut) {
  // Entries: "..", RED.SCR, TAPE.TAP (the test card, then a red screen), TESTCARD.SCR.
  const Bytes card = TestCardScr();
  Bytes red(6912, 0xFF);
  std::fill(red.begin() + 6144, red.end(), 2);
  Write("tape.tap", Tap({CodeHeader("card", 6912, 16384), TapeBlock(0xFF, card),
                         CodeHeader("loaded", 6912, 32768), TapeBlock(0xFF, red)}));
  FreshDisplay();
  Start();
  Window window;
  ASSERT_TRUE(FindWindow(window)) << "no window appeared";
  const auto cardCode = [&](int x, int y) { return CardCode(card, x, y); };
  Type(window, {"Down", "Down"});  // the tape previewed as its first screen
  EXPECT_EQ(WaitForPreview(window, cardCode), "");
  Type(window, {"Return", "Down", "Down"});  // inside: "..", CARD.SCR, LOADED.SCR
  EXPECT_EQ(WaitForPreview(window, [](int, int) { return uint8_t{0x74}; }), "");
  Type(window, {"Insert", "F5", "Return"});  // into the other panel's folder, the same one
  EXPECT_TRUE(WaitForFile("loaded.scr", 6912));
  Type(window, {"BackSpace", "Down"});  // out again, on to TESTCARD.SCR
  EXPECT_EQ(WaitForPreview(window, cardCode), "");
  Press(window, "Escape");
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(FileManagerWindow, F4ConvertsTheSelectionOfEveryKind) {
  // Each kind in a folder of its own: "*" selects every file, F4 opens the
  // menu, Down picks the row, Enter converts. The files' contents are
  // checked by the headless tests; here they must appear, whole, on disk.
  struct Case {
    int row;
    std::vector<std::pair<std::string, Bytes>> files;
    std::vector<std::pair<std::string, uintmax_t>> written;
    std::string notWritten;
  };
  const std::vector<Case> cases = {
      {0, {{"CARD.SCR", TestCardScr()}, {"MONO.BMP", SampleBmp2()}},
       {{"CARD.BMP", 24694}}, "MONO.BMP is itself: asked about, not written here"},
      {1, {{"CARD.SCR", TestCardScr()}}, {{"CARD.XPV", 18432}}, ""},
      {2, {{"CARD.SCR", TestCardScr()}, {"MONO.BMP", SampleBmp2()}}, {{"MONO.SCR", 6144}}, ""},
      {3, {{"CARD.XPC", TestCardXpc()}}, {{"CARD.XPV", 18432}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row + 1));
    runIn_ = folder_ / ("kind" + std::to_string(c.row));
    std::filesystem::create_directories(runIn_);
    for (const auto& [name, bytes] : c.files)
      std::ofstream(runIn_ / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    FreshDisplay();
    Start();
    Window window;
    ASSERT_TRUE(FindWindow(window)) << "no window appeared";
    std::vector<std::string> keys = {"asterisk", "F4"};
    for (int i = 0; i < c.row; ++i) keys.push_back("Down");
    keys.push_back("Return");
    Type(window, keys);
    for (const auto& [name, size] : c.written) EXPECT_TRUE(WaitForFile(name, size)) << name;
    // The batch ends with the preview and the lists; keys typed before the
    // file manager waits again are dropped.
    std::this_thread::sleep_for(500ms);
    if (c.row == 0) {
      // MONO.BMP targets itself: the overwrite prompt asks; Esc leaves it.
      Type(window, {"Escape"});
      EXPECT_EQ(std::filesystem::file_size(runIn_ / "MONO.BMP"), 6206u);
    }
    // F10 again if the first one came while the batch was still finishing.
    int exitCode = -1;
    for (int attempt = 0; attempt < 3 && exitCode == -1; ++attempt) {
      Type(window, {"F10"});
      exitCode = WaitForExit();
    }
    EXPECT_EQ(exitCode, 0);
    if (exitCode == -1) {  // still there: it must not take the next row's keys
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  std::ifstream in(folder_ / "kind3" / "CARD.XPV", std::ios::binary);
  const Bytes swapped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(swapped, TestCardXpv()) << "XPC<=>XPV gives the other row order";
}

TEST_F(FileManagerWindow, F9ShowsEachPictureWithItsCountdownAndEscReturnsToThePreview) {
  // Entries: "..", RED.SCR, TESTCARD.SCR. From "..", the show holds RED.SCR
  // with the countdown; Esc stops it there and RED stays previewed; a second
  // Esc ends the program.
  FreshDisplay();
  Start({"/s1", "/t30"});
  Window window;
  ASSERT_TRUE(FindWindow(window)) << "no window appeared";
  Type(window, {"F9"});
  EXPECT_EQ(WaitForPreview(window, [](int, int) { return uint8_t{0x74}; }), "");
  EXPECT_GT(Painted(window, 16, 0, 128, 7), 0) << "the countdown in the top strip";
  Type(window, {"Escape"});
  EXPECT_TRUE(StillRunning()) << "the Esc that stopped the show did not end the program";
  EXPECT_EQ(Painted(window, 16, 0, 128, 7), 0) << "the countdown is gone";
  EXPECT_EQ(WaitForPreview(window, [](int, int) { return uint8_t{0x74}; }), "");
  Type(window, {"Escape"});
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(FileManagerWindow, FolderSlideshowShowsEveryPictureInTurnAndTheLastUntilAKey) {
  // /w in the folder: RED.SCR held two seconds, then TESTCARD.SCR, the last,
  // until a key.
  FreshDisplay();
  Start({"/w", "/s1", "/t2"});
  Window window;
  ASSERT_TRUE(FindWindow(window)) << "no window appeared";
  EXPECT_EQ(WaitForPreview(window, [](int, int) { return uint8_t{0x74}; }), "");
  const Bytes card = TestCardScr();
  EXPECT_EQ(WaitForPreview(window, [&](int x, int y) { return CardCode(card, x, y); }), "");
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(StillRunning()) << "the last picture stays until a key";
  EXPECT_EQ(Painted(window, 16, 0, 128, 7), 0) << "no countdown for the last picture";
  Type(window, {"Escape"});
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(FileManagerWindow, F1ShowsTheAboutBoxAndAKeyPutsTheScreenBack) {
  // The box covers (179, 206)-(459, 272) at 640x480, over the x1 preview.
  FreshDisplay();
  Start();
  Window window;
  ASSERT_TRUE(FindWindow(window)) << "no window appeared";
  Type(window, {"Down"});
  EXPECT_EQ(WaitForPreview(window, [](int, int) { return uint8_t{0x74}; }), "");
  Type(window, {"F1"});
  Screenshot shot;
  std::string error;
  ASSERT_TRUE(TakeScreenshot(display_, shot, error)) << error;
  const Rgb inside = shot.At(window.x + window.factor * 400, window.y + window.factor * 268);
  EXPECT_TRUE(inside.r == inside.g && inside.g == inside.b && inside.r > 64 && inside.r < 200)
      << "middle grey inside the box, not the red picture";
  Type(window, {"space"});
  EXPECT_EQ(WaitForPreview(window, [](int, int) { return uint8_t{0x74}; }), "");
  EXPECT_TRUE(StillRunning());
  Type(window, {"Escape"});
  EXPECT_EQ(WaitForExit(), 0);
}

}  // namespace
