// The program itself in a window under a virtual X display: one window is ever
// mapped, every frame it presents shows a whole picture, and a window taken
// away by another X client, or by its X connection dying, ends the program as
// a close does.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/sdl/sdl_backend.h"
#include "sdl_events.h"
#include "shell/program.h"
#include "x_client.h"
#include "xvfb_display.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr char kBanner[] = "Velonyx v1.7";

// An SCR whose every pixel is ink, white on black: a whole picture at scale s
// is one uniform block of 256s x 192 drawn pixels, a torn one is not.
void WriteInkScr(const fs::path& path) {
  std::vector<char> bytes(6912, static_cast<char>(0xFF));
  std::fill(bytes.begin() + 6144, bytes.end(), static_cast<char>(0x07));
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The drawn pixels are exactly one picture in one colour at some scale s,
// centred as the viewer places it and clipped to the screen: 256s pixels wide,
// its 192 rows s apart (the rows between stay clear).
bool WholePicture(const uint8_t* pixels, int width, int height) {
  const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
  for (int scale = 1; scale <= 4; ++scale) {
    const int left = (width - 1 - 256 * scale) / 2, top = (height - 1 - 192 * scale) / 2;
    const int firstRow = top >= 0 ? top : top + (-top + scale - 1) / scale * scale;
    const int colour = firstRow < height ? at(std::max(left, 0), firstRow) : 0;
    bool match = colour != 0;
    for (int y = 0; y < height && match; ++y)
      for (int x = 0; x < width && match; ++x) {
        const bool drawn = x >= left && x < left + 256 * scale && y >= top &&
                           y <= top + 191 * scale && (y - top) % scale == 0;
        match = at(x, y) == (drawn ? colour : 0);
      }
    if (match) return true;
  }
  return false;
}

// The same with one FLASH cell, white paper and red ink, in column 5 of row 3.
void WriteFlashCellScr(const fs::path& path) {
  std::vector<char> bytes(6912, static_cast<char>(0xFF));
  std::fill(bytes.begin() + 6144, bytes.end(), static_cast<char>(0x07));
  bytes[6144 + 32 * 3 + 5] = static_cast<char>(0x80 | 0x38 | 0x02);
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path ProgramPath() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "velonyx";
}

// The program run as its own process with its output in a file.
struct Child {
  pid_t pid = -1;
  fs::path output;

  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> argv{ProgramPath().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp, envp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    std::vector<std::string> environment(env);
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
  }

  // The exit code, or -1 when it has not ended within `limit` (it is killed then).
  int Wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Output() const {
    std::ifstream in(output);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

class ProgramWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = StartXvfb(error_);
    folder_ = fs::path(testing::TempDir()) / ("velonyx_window_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    WriteInkScr(folder_ / "ink.scr");
    WriteFlashCellScr(folder_ / "flash.scr");
  }
  static void TearDownTestSuite() {
    StopXvfb();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb cannot start, no window to test: " << error_;
    if (!fs::exists(ProgramPath())) GTEST_SKIP() << "the program is not built";
    client_ = ConnectXClient(display_);
    ASSERT_NE(client_, nullptr);
  }
  void TearDown() override { DisconnectXClient(client_); }

  // The program's window once it is mapped; 0 when none showed within 5 s.
  unsigned long WaitForWindow() {
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
      const std::vector<unsigned long> windows = ViewableWindows(client_);
      if (windows.size() == 1) return windows[0];
      std::this_thread::sleep_for(10ms);
    }
    return 0;
  }

  static std::string display_;
  static std::string error_;
  static fs::path folder_;
  XClient* client_ = nullptr;
};

std::string ProgramWindow::display_;
std::string ProgramWindow::error_;
fs::path ProgramWindow::folder_;

TEST_F(ProgramWindow, OneWindowAndEndingFromAnotherClientIsAClose) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    std::function<void(XClient*, unsigned long, pid_t)> end;
  };
  const std::string display = "DISPLAY=" + display_;
  const Case cases[] = {
      {"window destroyed",
       {display},
       [](XClient* c, unsigned long w, pid_t) { DestroyXWindow(c, w); }},
      {"X connection killed",
       {display},
       [](XClient* c, unsigned long w, pid_t) { KillXClientOf(c, w); }},
      // An empty variable is no request for an invisible driver.
      {"SIGTERM, empty SDL_VIDEODRIVER",
       {display, "SDL_VIDEODRIVER="},
       [](XClient*, unsigned long, pid_t pid) { kill(pid, SIGTERM); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeMappedCount(client_);
    Child child;
    child.output = folder_ / "output.txt";
    ASSERT_TRUE(child.Start({(folder_ / "ink.scr").string()}, c.env));
    const unsigned long window = WaitForWindow();
    EXPECT_NE(window, 0u) << "no window was shown";
    std::this_thread::sleep_for(300ms);  // time for any further window to appear
    EXPECT_EQ(TakeMappedCount(client_), 1) << "windows mapped";
    if (window) c.end(client_, window, child.pid);
    EXPECT_EQ(child.Wait(5s), 0) << child.Output();
    EXPECT_NE(child.Output().find(kBanner), std::string::npos) << child.Output();
  }
}

// The X server ending while the program hides its window to close (a logout
// closes the window and ends the server together): the program still ends,
// instead of waiting in vain for the server to confirm the hide. The server
// is stopped so that it cannot answer, the program asked to close, and the
// server killed while the program would be waiting.
class ProgramWindowServerEnds : public testing::Test {
 protected:
  void SetUp() override {
    display_ = StartXvfb(error_);
    if (display_.empty()) GTEST_SKIP() << "Xvfb cannot start, no window to test: " << error_;
    if (!fs::exists(ProgramPath())) GTEST_SKIP() << "the program is not built";
    folder_ = fs::path(testing::TempDir()) / ("velonyx_ends_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    WriteInkScr(folder_ / "ink.scr");
  }
  void TearDown() override {
    if (XvfbPid() > 0) kill(XvfbPid(), SIGCONT);
    StopXvfb();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string display_, error_;
  fs::path folder_;
};

TEST_F(ProgramWindowServerEnds, WhileTheWindowIsHiddenToClose) {
  XClient* client = ConnectXClient(display_);
  ASSERT_NE(client, nullptr);
  Child child;
  child.output = folder_ / "output.txt";
  ASSERT_TRUE(child.Start({(folder_ / "ink.scr").string()}, {"DISPLAY=" + display_}));
  bool shown = false;
  for (auto deadline = Clock::now() + 5s; !shown && Clock::now() < deadline;
       std::this_thread::sleep_for(10ms))
    shown = ViewableWindows(client).size() == 1;
  DisconnectXClient(client);
  ASSERT_TRUE(shown) << "no window was shown";
  std::this_thread::sleep_for(300ms);
  kill(XvfbPid(), SIGSTOP);
  kill(child.pid, SIGTERM);
  std::this_thread::sleep_for(300ms);
  kill(XvfbPid(), SIGKILL);
  EXPECT_NE(child.Wait(5s), -1) << "the program did not end: " << child.Output();
}

// The first window opens at the largest whole factor that fits the desktop's
// usable area with its frame, whose size is known only once it is mapped; on
// a desktop too small for the screen itself, at the largest size of the
// screen's shape that fits, so that no part of it is off the desktop.
TEST_F(ProgramWindow, FirstWindowWithItsFrameFitsTheUsableArea) {
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  struct Case {
    int top, width, height;  // the usable area from `top` down, and the frame's title bar
    int titleBar;
    std::array<int, 2> window;
  };
  // clang-format off
  const Case cases[] = {
    { 0, 1280, 1024,  0, {1280, 960}},
    {40, 1280,  984,  0, {1280, 960}},
    {40, 1280,  959,  0, { 640, 480}},  // a panel takes one row too many
    { 0, 1279, 1024,  0, { 640, 480}},
    { 0, 1280, 1024, 64, {1280, 960}},
    { 0, 1280, 1024, 65, { 640, 480}},  // the frame makes twice too tall
    { 0,  600,  400,  0, { 533, 400}},  // not even the screen fits: its shape, smaller
    { 0,  640,  480, 30, { 600, 450}},  // the frame leaves 450 rows
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", title bar " << c.titleBar);
    SetWorkArea(client_, 0, c.top, c.width, c.height);
    ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
    if (c.titleBar) SetFrameExtents(client_, SdlX11WindowId(), 0, 0, c.titleBar, 0);
    PutPixel(0, 0, 15);
    KeyPressed();  // the first frame maps the window
    EXPECT_TRUE(SdlWindowShown());
    std::array<int, 2> size{};
    EXPECT_TRUE(SdlWindowSize(size[0], size[1]));
    EXPECT_EQ(size, c.window);
    CloseGraph();
  }
  SetWorkArea(client_, 0, 0, 0, 0);
}

// The viewer in this process: each key's reload is presented as one whole
// picture, never the cleared screen or a part of the new one.
TEST_F(ProgramWindow, EveryPresentedFrameIsAWholePicture) {
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::mutex lock;
  std::vector<bool> frames;  // whole or not, in the order presented
  std::atomic<int> presented{0};
  SdlSetFrameHook([&](const uint8_t* pixels, int width, int height) {
    std::lock_guard<std::mutex> guard(lock);
    frames.push_back(WholePicture(pixels, width, height));
    ++presented;
  });
  // Scale up and down (the screen is cleared first), options that reload over
  // the old picture, a mode change (cleared, default palette) and back.
  const std::vector<std::string> keys = {"*", "*", "/", "i", "i", "a", "a", "+", "-", "/"};
  std::atomic<bool> stuck{false};
  std::atomic<bool> ended{false};
  std::thread typist([&] {
    auto waitForFrame = [&](int after) {
      const auto deadline = Clock::now() + 5s;
      while (presented <= after && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
      if (presented <= after) stuck = true;
    };
    waitForFrame(0);
    for (const std::string& key : keys) {
      std::this_thread::sleep_for(60ms);  // past the 60 Hz limit and the first expose
      const int before = presented;
      SDL_Event event{};
      event.type = SDL_TEXTINPUT;
      SDL_strlcpy(event.text.text, key.c_str(), sizeof event.text.text);
      SDL_PushEvent(&event);
      waitForFrame(before);
    }
    PressEsc();
    // An Esc lost on the way must fail the test, not hang it.
    const auto deadline = Clock::now() + 5s;
    while (!ended && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    if (!ended) {
      stuck = true;
      RequestClose();
    }
  });
  const fs::path startFolder = fs::current_path();
  fs::current_path(folder_);
  DosInitDrives();
  RunProgram({"ink.scr"});
  ended = true;
  fs::current_path(startFolder);
  typist.join();
  SdlSetFrameHook(nullptr);
  EXPECT_FALSE(stuck) << "a key brought no new frame, or Esc did not end the viewer";
  ASSERT_GE(frames.size(), keys.size() + 1);
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(frames[i]) << "frame " << i << " is torn";
}

// The viewer holding a picture in this process while its FLASH tick swaps the
// palette: a picture without FLASH cells presents nothing more once shown; one
// FLASH cell sends only that cell's tiles at every swap.
TEST_F(ProgramWindow, FlashSendsOnlyTheBlinkingCell) {
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  struct Case {
    const char* file;
    bool blinks;
  };
  for (const Case& c : {Case{"ink.scr", false}, Case{"flash.scr", true}}) {
    SCOPED_TRACE(c.file);
    std::mutex lock;
    std::vector<long> sentPixels;  // of each frame, in the order presented
    SdlSetFrameHook([&](const uint8_t*, int, int) {
      long pixels = 0;
      for (const ScreenRect& r : SdlLastSentRects()) pixels += long{r.width} * r.height;
      std::lock_guard<std::mutex> guard(lock);
      sentPixels.push_back(pixels);
    });
    std::atomic<size_t> settled{0};
    std::thread typist([&] {
      // Time for the first frames (the window is mapped and exposed), then
      // for three swaps 0.6 s apart.
      std::this_thread::sleep_for(700ms);
      {
        std::lock_guard<std::mutex> guard(lock);
        settled = sentPixels.size();
      }
      std::this_thread::sleep_for(2000ms);
      PressEsc();
    });
    const fs::path startFolder = fs::current_path();
    fs::current_path(folder_);
    DosInitDrives();
    RunProgram({c.file});
    fs::current_path(startFolder);
    typist.join();
    SdlSetFrameHook(nullptr);
    ASSERT_GE(settled.load(), 1u) << "the picture was never presented";
    std::vector<long> swaps(sentPixels.begin() + static_cast<long>(settled), sentPixels.end());
    if (!c.blinks) {
      EXPECT_TRUE(swaps.empty()) << swaps.size() << " frames, the first of " << swaps[0]
                                 << " pixels";
      continue;
    }
    EXPECT_GE(swaps.size(), 2u) << "the cell does not blink";
    // An 8x8 cell at up to four times, 8x8 tiles that may straddle it, and
    // the window's 2x2 blocks: at most 40 x 40 screen pixels, 6400 sent.
    for (long pixels : swaps) {
      EXPECT_GT(pixels, 0);
      EXPECT_LE(pixels, 6400);
    }
  }
}

}  // namespace
