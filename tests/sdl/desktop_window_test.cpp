// The desktop habits in a real window under a virtual X display: the title
// names the entry under the cursor by its host name in UTF-8, the window
// carries the program's icon in both sizes, and a click on a panel row moves
// the cursor there, through the window's scale.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "x_client.h"
#include "xvfb_display.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kDash = " \u2014 ";

std::string Shell(const std::string& command) { return CommandOutput(command); }

void WriteScr(const fs::path& path, char ink) {
  std::vector<char> bytes(6912, static_cast<char>(0xFF));
  std::fill(bytes.begin() + 6144, bytes.end(), ink);
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DesktopWindow : public testing::Test {
 protected:
  void SetUp() override {
    display_ = StartXvfb(error_);
    if (display_.empty()) GTEST_SKIP() << "Xvfb cannot start: " << error_;
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    std::string pattern = (fs::temp_directory_path() / "velonyx-desktop-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // Listed as "..", then the two files by their 8.3 names.
    WriteScr(folder_ /
                 "\xC3\x84rger \xC3\xBC"
                 "ber.scr",
             2);
    WriteScr(folder_ / "b.scr", 4);
    client_ = ConnectXClient(display_);
    ASSERT_NE(client_, nullptr);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (windowManager_ > 0) {
      kill(windowManager_, SIGKILL);
      waitpid(windowManager_, nullptr, 0);
    }
    DisconnectXClient(client_);
    StopXvfb();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  void Start() {
    const std::string program = VELONYX_BINARY;
    std::vector<std::string> env = {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11",
                                    "XDG_CONFIG_HOME=" + (folder_ / ".config").string()};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("DISPLAY=", 0) != 0 &&
          std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg = "/s1";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
    const fs::path here = fs::current_path();
    fs::current_path(folder_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    fs::current_path(here);
  }

  std::string Title(unsigned long window) {
    std::string type, bytes;
    std::vector<unsigned long> items;
    if (!ReadWindowProperty(client_, window, "_NET_WM_NAME", type, items, bytes)) return "";
    return type == "UTF8_STRING" ? bytes : "(type " + type + ")";
  }

  // Waits until the title is `expected`; the last title seen otherwise.
  std::string WaitForTitle(unsigned long window, const std::string& expected) {
    std::string title;
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;
         std::this_thread::sleep_for(20ms)) {
      title = Title(window);
      if (title == expected) break;
    }
    return title;
  }

  unsigned long WaitForWindow() {
    unsigned long window = 0;
    for (auto deadline = Clock::now() + 10s; Clock::now() < deadline && window == 0;
         std::this_thread::sleep_for(20ms)) {
      const std::vector<unsigned long> windows = ViewableWindows(client_);
      if (windows.size() == 1) window = windows[0];
    }
    return window;
  }

  // The title of the start: the folder, and ".." under the cursor.
  std::string FirstTitle() const {
    return "Velonyx" + kDash + fs::canonical(folder_).string() + kDash + "..";
  }

  // Starts the program and waits for its window (0 when none appeared) and
  // for the start's title there; `title` gets the last one seen.
  unsigned long StartAndWaitForFirstTitle(std::string& title) {
    Start();
    const unsigned long window = WaitForWindow();
    if (window != 0) title = WaitForTitle(window, FirstTitle());
    return window;
  }

  // Starts the program, waits for its first title and puts the pointer into
  // its window, which the keyboard follows where no window manager runs. 0
  // when no window or not that title appeared (a failure is added); `xtest`
  // says whether the pointer could be moved.
  unsigned long StartForKeys(bool& xtest) {
    std::string title;
    const unsigned long window = StartAndWaitForFirstTitle(title);
    EXPECT_EQ(title, FirstTitle());
    int left = 0, top = 0;
    if (window == 0 || title != FirstTitle() || !WindowOnScreen(client_, window, left, top))
      return 0;
    xtest = MovePointerAsADevice(client_, left + 300, top + 300);
    return window;
  }

  // One of xdotool's geometry fields (WIDTH, HEIGHT, X, Y) of `window`; -1
  // when missing.
  int Geometry(unsigned long window, const std::string& field) {
    const std::string geometry = Shell("DISPLAY=" + display_ + " xdotool getwindowgeometry --shell " +
                                       std::to_string(window));
    const size_t at = geometry.find(field + "=");
    return at == std::string::npos ? -1 : std::stoi(geometry.substr(at + field.size() + 1));
  }

  // Starts openbox on the display and waits until it manages the desktop;
  // false when it is not installed or did not come up.
  bool StartWindowManager() {
    if (Shell("command -v openbox").empty()) return false;
    const std::string variable = "DISPLAY=" + display_;
    std::vector<char*> envp = {const_cast<char*>(variable.c_str()), nullptr};
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&windowManager_, "openbox", &actions, nullptr,
                                     const_cast<char**>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;
         std::this_thread::sleep_for(20ms))
      if (WindowManagerRunning(client_)) return true;
    return false;
  }

  // The program's own window (not the frame a window manager puts around it).
  unsigned long ProgramWindow() {
    for (auto deadline = Clock::now() + 10s; Clock::now() < deadline;
         std::this_thread::sleep_for(20ms)) {
      const std::string found = Shell("DISPLAY=" + display_ +
                                      " xdotool search --onlyvisible --pid " +
                                      std::to_string(pid_) + " 2>/dev/null | head -1");
      if (!found.empty()) return std::stoul(found);
    }
    return 0;
  }

  // Waits until `window`'s states are `expected` (in any order); the last
  // ones seen otherwise.
  std::vector<std::string> WaitForStates(unsigned long window, std::vector<std::string> expected) {
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> states;
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;
         std::this_thread::sleep_for(20ms)) {
      states = WindowStates(client_, window);
      std::sort(states.begin(), states.end());
      if (states == expected) break;
    }
    return states;
  }

  std::string display_, error_;
  fs::path folder_;
  XClient* client_ = nullptr;
  pid_t pid_ = -1;
  pid_t windowManager_ = -1;
};

// The times the program's main thread has waited and been woken since it
// started (its voluntary context switches).
long MainThreadWakes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
  const std::string field = "voluntary_ctxt_switches:";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return -1;
}

TEST_F(DesktopWindow, TitleIconAndAClick) {
  std::string title;
  const unsigned long window = StartAndWaitForFirstTitle(title);
  ASSERT_NE(window, 0u) << "no window appeared";
  EXPECT_EQ(title, FirstTitle());
  const std::string folder = fs::canonical(folder_).string();

  // _NET_WM_ICON: 128 x 128 and then 48 x 48 ARGB pixels, opaque in the middle.
  std::string type, bytes;
  std::vector<unsigned long> icon;
  ASSERT_TRUE(ReadWindowProperty(client_, window, "_NET_WM_ICON", type, icon, bytes));
  ASSERT_EQ(icon.size(), 2u + 128 * 128 + 2u + 48 * 48);
  EXPECT_EQ(icon[0], 128u);
  EXPECT_EQ(icon[1], 128u);
  EXPECT_EQ(icon[2 + 128 * 128], 48u);
  EXPECT_EQ(icon[3 + 128 * 128], 48u);
  EXPECT_EQ(icon[2 + 64 * 128 + 64] >> 24, 0xFFu);
  EXPECT_EQ(icon[2] >> 24, 0u);  // the rounded corner is clear

  // A click on row 3 (y 73-84 on the screen: "..", B.SCR, then the other's
  // 8.3 name) through the window's scale: the window is 640x480 times its factor.
  const std::string env = "DISPLAY=" + display_ + " ";
  const int width = Geometry(window, "WIDTH");
  ASSERT_GT(width, 0);
  const int factor = width / 640;
  ASSERT_GE(factor, 1);
  const int x = 50 * factor + factor / 2, y = (49 + 12 * 2 + 6) * factor;
  Shell(env + "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) +
        " " + std::to_string(y) + " click 1 >/dev/null");
  const std::string expected = "Velonyx" + kDash + folder + kDash +
                               "\xC3\x84rger \xC3\xBC"
                               "ber.scr";
  EXPECT_EQ(WaitForTitle(window, expected), expected);

  std::string found = Shell(env + "xdotool search --name '^Velonyx( |$)' 2>/dev/null | head -1");
  if (!found.empty()) found.pop_back();
  Shell(env + "xdotool key --window " + found + " Escape 2>/dev/null");
  int status = 0;
  for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;
       std::this_thread::sleep_for(20ms))
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
  EXPECT_EQ(pid_, -1) << "the program did not end on Esc";
}

// The text/uri-list a file manager drops, read as the program's documents
// say: escapes decoded, "localhost" for this machine, comment lines passed
// over; a URI that would name another file than the one dropped (a %00
// cutting the name short) or a file of another host opens nothing.
TEST_F(DesktopWindow, DroppedUrisOpenTheFilesTheyNameAndNoOther) {
  WriteScr(folder_ / "a b%.scr", 3);
  WriteScr(folder_ / "x.scr", 5);
  std::string title;
  const unsigned long window = StartAndWaitForFirstTitle(title);
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_EQ(title, FirstTitle());
  const std::string folder = fs::canonical(folder_).string();
  const auto uri = [&](const std::string& name) {
    std::string encoded;
    for (unsigned char c : folder + "/" + name) {
      if (std::isalnum(c) || std::string_view("/-._~").find(c) != std::string_view::npos) {
        encoded += static_cast<char>(c);
      } else {
        const char hex[] = "0123456789ABCDEF";
        encoded += {'%', hex[c >> 4], hex[c & 15]};
      }
    }
    return encoded;
  };
  const std::string keys = "DISPLAY=" + display_ + " xdotool key --window " +
                           std::to_string(window) + " ";
  const std::string umlauts =
      "\xC3\x84rger \xC3\xBC"
      "ber.scr";
  // clang-format off
  const struct { std::string list, shown; } shown[] = {
      {"file://" + uri("a b%.scr") + "\r\n",                              "a b%.scr"},
      {"file://localhost" + uri("b.scr") + "\r\n",                        "b.scr"},
      {"# dragged from a file manager\r\nfile://" + uri(umlauts) + "\n", umlauts},
  };
  // clang-format on
  for (const auto& c : shown) {
    ASSERT_TRUE(DropUriList(client_, window, c.list)) << c.list;
    const std::string expected = "Velonyx" + kDash + folder + "/" + c.shown;
    EXPECT_EQ(WaitForTitle(window, expected), expected) << c.list;
    Shell(keys + "Escape");
    ASSERT_EQ(WaitForTitle(window, FirstTitle()), FirstTitle()) << c.list;
  }
  const std::string refused[] = {
      "file://" + uri("x.scr") + "%00.png\r\n",
      "file://elsewhere.example" + uri("x.scr") + "\r\n",
  };
  for (const std::string& list : refused) {
    ASSERT_TRUE(DropUriList(client_, window, list)) << list;
    // The "Error!" box; nothing else is shown.
    for (auto until = Clock::now() + 500ms; Clock::now() < until;
         std::this_thread::sleep_for(20ms))
      ASSERT_EQ(Title(window), FirstTitle()) << list;
    Shell(keys + "Return");
  }
  // Several entries at once: the first one is opened, here a folder, and
  // the picture after it is not shown.
  fs::create_directory(folder_ / "sub");
  ASSERT_TRUE(DropUriList(client_, window,
                          "file://" + uri("sub") + "\r\nfile://" + uri("x.scr") + "\r\n"));
  const std::string inSub = "Velonyx" + kDash + folder + "/sub" + kDash + "..";
  ASSERT_EQ(WaitForTitle(window, inSub), inSub);
  for (auto until = Clock::now() + 500ms; Clock::now() < until; std::this_thread::sleep_for(20ms))
    ASSERT_EQ(Title(window), inSub);
  ASSERT_TRUE(DropUriList(client_, window, "file://" + uri("x.scr")));
  const std::string last = "Velonyx" + kDash + folder + "/x.scr";
  EXPECT_EQ(WaitForTitle(window, last), last);
}

// Under a window manager: F11 twice gives a maximised window back maximised
// (not a plain window of the maximised size, which the maximise button would
// then only make bigger), and a plain one back at its size.
TEST_F(DesktopWindow, FullscreenAndBackKeepsTheWindowAsItWas) {
  if (!StartWindowManager()) GTEST_SKIP() << "openbox cannot be started";
  Start();
  const unsigned long window = ProgramWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_EQ(WaitForTitle(window, FirstTitle()), FirstTitle());
  const int width = Geometry(window, "WIDTH"), height = Geometry(window, "HEIGHT");
  const std::string f11 =
      "DISPLAY=" + display_ + " xdotool key --window " + std::to_string(window) + " F11";
  const std::vector<std::string> maximised = {"_NET_WM_STATE_MAXIMIZED_HORZ",
                                              "_NET_WM_STATE_MAXIMIZED_VERT"};
  const std::vector<std::string> fullscreen = {"_NET_WM_STATE_FULLSCREEN"};

  RequestWindowState(client_, window, true, maximised[0], maximised[1]);
  ASSERT_EQ(WaitForStates(window, maximised), maximised);
  Shell(f11);
  ASSERT_EQ(WaitForStates(window, fullscreen), fullscreen);
  Shell(f11);
  EXPECT_EQ(WaitForStates(window, maximised), maximised);

  RequestWindowState(client_, window, false, maximised[0], maximised[1]);
  ASSERT_EQ(WaitForStates(window, {}), std::vector<std::string>{});
  Shell(f11);
  ASSERT_EQ(WaitForStates(window, fullscreen), fullscreen);
  Shell(f11);
  EXPECT_EQ(WaitForStates(window, {}), std::vector<std::string>{});
  for (auto deadline = Clock::now() + 3s;
       Clock::now() < deadline && Geometry(window, "WIDTH") != width;)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(Geometry(window, "WIDTH"), width);
  EXPECT_EQ(Geometry(window, "HEIGHT"), height);
}

// What happens on the rest of the desktop is no business of the program's:
// the mouse moved over other windows, or a property of the root window
// changed (as a window manager does whenever another window takes the
// focus), must not wake it; nor the mouse moved over its own window, where
// nothing follows the pointer. A key the program ignores does wake it, which
// shows that the count sees the wakes, but once: its release does not.
TEST_F(DesktopWindow, WhatHappensElsewhereOnTheDesktopDoesNotWakeTheProgram) {
  std::string title;
  const unsigned long window = StartAndWaitForFirstTitle(title);
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_EQ(title, FirstTitle());
  const int top = Geometry(window, "Y"), height = Geometry(window, "HEIGHT");
  ASSERT_GE(top, 0);
  ASSERT_GT(height, 0);
  const int below = top + height;  // the screen is 1024 rows high
  if (below > 1000) GTEST_SKIP() << "the window leaves no room below it: " << below;
  if (!MovePointerAsADevice(client_, 10, 1010)) GTEST_SKIP() << "XTest cannot be had";
  std::this_thread::sleep_for(300ms);

  // The main thread's wakes over 100 of `step`, 5 ms apart.
  const auto wakesOver100 = [&](const std::function<void(int)>& step) {
    const long before = MainThreadWakes(pid_);
    for (int i = 0; i < 100; ++i) {
      step(i);
      std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(100ms);
    return MainThreadWakes(pid_) - before;
  };
  const auto movesAt = [&](int y) {
    return [&, y](int i) {
      EXPECT_TRUE(MovePointerAsADevice(client_, 20 + 10 * (i % 50), y + 4 * (i % 3)));
    };
  };
  const long movedElsewhere = wakesOver100(movesAt((below + 1024) / 2 - 4));
  const long rootChanged = wakesOver100([&](int i) { SetWorkArea(client_, 0, 0, 1280, 900 + i); });
  const long movedOver = wakesOver100(movesAt(top + height / 2));
  const long typed = wakesOver100([&](int) { EXPECT_TRUE(TypeKeyAsADevice(client_, "Scroll_Lock")); });
  EXPECT_LT(movedElsewhere, 20) << "woken by moves over the rest of the desktop";
  EXPECT_LT(rootChanged, 20) << "woken by changes of the root window's properties";
  EXPECT_LT(movedOver, 20) << "woken by moves over the window";
  EXPECT_GT(typed, 80) << "the keys typed into the window were not seen";
  EXPECT_LT(typed, 150) << "woken by the keys' releases";
  SetWorkArea(client_, 0, 0, 0, 0);
}

// The time of the user's last key, which window managers compare to keep a
// new window from taking the focus meanwhile, is written at the first key and
// then once a second at most, not at every key.
TEST_F(DesktopWindow, TheUserTimeIsWrittenOnceASecondAtMost) {
  bool xtest = false;
  const unsigned long window = StartForKeys(xtest);
  ASSERT_NE(window, 0u) << "no window appeared";
  if (!xtest) GTEST_SKIP() << "XTest cannot be had";
  const auto userTime = [&]() -> long {
    std::string type, bytes;
    std::vector<unsigned long> items;
    if (!ReadWindowProperty(client_, window, "_NET_WM_USER_TIME", type, items, bytes) ||
        items.size() != 1)
      return -1;
    return static_cast<long>(items[0]);
  };
  // Waits until the time is other than `old`; the last one read.
  const auto timeOtherThan = [&](long old) {
    long time = old;
    for (auto deadline = Clock::now() + 3s; Clock::now() < deadline && time == old;
         std::this_thread::sleep_for(10ms))
      time = userTime();
    return time;
  };
  const long before = userTime();
  const auto firstKey = Clock::now();
  ASSERT_TRUE(TypeKeyAsADevice(client_, "Scroll_Lock"));
  const long first = timeOtherThan(before);
  ASSERT_GE(first, 0) << "the first key wrote no user time";
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(TypeKeyAsADevice(client_, "Scroll_Lock"));
    std::this_thread::sleep_for(30ms);
  }
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(userTime(), first) << "keys within a second of the first wrote their time";
  std::this_thread::sleep_until(firstKey + 1200ms);
  ASSERT_TRUE(TypeKeyAsADevice(client_, "Scroll_Lock"));
  const long later = timeOtherThan(first);
  EXPECT_GE(later - first, 1000) << "a key more than a second later did not write its time";
}

// A cursor key held down moves the title on 40 times a second; the window
// takes five of them a second at most, and the last one whatever happens.
TEST_F(DesktopWindow, TheTitleFollowsAHeldKeyFiveTimesASecondAtMost) {
  bool xtest = false;
  const unsigned long window = StartForKeys(xtest);
  ASSERT_NE(window, 0u) << "no window appeared";
  if (!xtest) GTEST_SKIP() << "XTest cannot be had";
  WatchProperties(client_, window);
  const auto start = Clock::now();
  for (int i = 0; i < 21; ++i) {
    ASSERT_TRUE(TypeKeyAsADevice(client_, i % 2 == 0 ? "Down" : "Up"));
    std::this_thread::sleep_until(start + 25ms * (i + 1));
  }
  const std::string onB = "Velonyx" + kDash + fs::canonical(folder_).string() + kDash + "b.scr";
  EXPECT_EQ(WaitForTitle(window, onB), onB) << "the last title did not reach the window";
  std::this_thread::sleep_for(300ms);
  const int changes = TakePropertyChanges(client_, "_NET_WM_NAME");
  EXPECT_GE(changes, 2);
  EXPECT_LE(changes, 5) << "a title for every key";
}

// The window takes no motion events, so each click is placed by its press:
// after moves that end elsewhere, a click lands where it was made; two quick
// clicks on ".." act as Enter (the parent folder opens); two as quick far
// apart (on the preview, then on "..") are two clicks.
TEST_F(DesktopWindow, ClicksAreTakenWhereAndWhenTheButtonWentDown) {
  std::string title;
  const unsigned long window = StartAndWaitForFirstTitle(title);
  ASSERT_NE(window, 0u) << "no window appeared";
  ASSERT_EQ(title, FirstTitle());
  int left = 0, top = 0;
  ASSERT_TRUE(WindowOnScreen(client_, window, left, top));
  const int factor = Geometry(window, "WIDTH") / 640;
  ASSERT_GE(factor, 1);
  // Row k of the left panel (at x 50): "..", B.SCR, then the other's 8.3
  // name. At x 370 the preview covers the right one.
  const auto click = [&](int x, int row) {
    ASSERT_TRUE(MovePointerAsADevice(client_, left + x * factor, top + (55 + 12 * row) * factor));
    ASSERT_TRUE(ClickAsADevice(client_, 1));
  };
  if (!MovePointerAsADevice(client_, left + 300 * factor, top + 400 * factor))
    GTEST_SKIP() << "XTest cannot be had";
  const fs::path folder = fs::canonical(folder_);
  const std::string onB = "Velonyx" + kDash + folder.string() + kDash + "b.scr";

  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(MovePointerAsADevice(client_, left + (10 + 7 * i) * factor, top + 20 * factor));
  click(50, 1);
  EXPECT_EQ(WaitForTitle(window, onB), onB);

  // A click made while the one before is still being answered is dropped,
  // as keys typed meanwhile are: the second of a pair comes 100 ms later.
  std::this_thread::sleep_for(600ms);  // past the double-click time
  click(370, 0);
  std::this_thread::sleep_for(100ms);
  click(50, 0);
  EXPECT_EQ(WaitForTitle(window, FirstTitle()), FirstTitle());
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Title(window), FirstTitle()) << "two clicks far apart made a double click";

  std::this_thread::sleep_for(600ms);
  click(50, 0);
  std::this_thread::sleep_for(100ms);
  click(50, 0);
  const std::string parent = "Velonyx" + kDash + folder.parent_path().string() + kDash +
                             folder.filename().string();
  EXPECT_EQ(WaitForTitle(window, parent), parent) << "a double click did not act as Enter";
}

}  // namespace
