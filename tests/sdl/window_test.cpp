// The real window under a virtual X display: what is drawn shows in the
// palette's colours as whole-factor blocks, a palette change alone shows while
// the program waits for a key, the window follows mode changes, closing it or
// a signal unwinds a waiting read, and idle loops leave the CPU alone.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend_services.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/timer.h"
#include "sdl_events.h"
#include "x_client.h"
#include "xvfb_display.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kXvfbWidth = 1280;

// Palette entries whose 8-bit values differ in every channel, with the values
// the display must show: (v << 2) | (v >> 4).
constexpr uint8_t kGreenish = 0x60;  // (21, 42, 7)
constexpr Rgb kGreenishRgb{85, 170, 28};
constexpr uint8_t kBluish = 0x61;  // (1, 33, 62)
constexpr Rgb kBluishRgb{4, 134, 251};
constexpr uint8_t kPink = 0x62;  // (63, 0, 31)
constexpr Rgb kPinkRgb{255, 0, 125};
constexpr Rgb kBlack{0, 0, 0};

void SetTestColours() {
  DacSetEntry(kGreenish, 21, 42, 7);
  DacSetEntry(kBluish, 1, 33, 62);
  DacSetEntry(kPink, 63, 0, 31);
}

void FillBar(uint8_t colour, int left, int top, int right, int bottom) {
  SetFillStyle(kSolidFill, colour);
  Bar(left, top, right, bottom);
}

// Presses Esc when a wait has not ended after a few seconds, so that a broken
// wake-up fails the test instead of hanging it.
struct Watchdog {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  std::atomic<bool> fired{false};
  std::thread thread{[this] {
    std::unique_lock<std::mutex> guard(lock);
    if (!done.wait_for(guard, 5s, [this] { return finished; })) {
      fired = true;
      PressEsc();
    }
  }};
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> guard(lock);
      finished = true;
    }
    done.notify_all();
    thread.join();
  }
};

void PollKeysDuring(std::chrono::milliseconds span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end) KeyPressed();
}

class SdlWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = StartXvfb(error_); }
  static void TearDownTestSuite() { StopXvfb(); }

  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb cannot start, no window to test: " << error_;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Open();
  }

  void TearDown() override { Close(); }

  static void Open() {
    ResetCloseRequest();
    ClearKeyQueue();
    ASSERT_EQ(InitGraph(kMode640x480), kGrOk) << GraphErrorMsg(kGrNotDetected);
  }

  static void Close() {
    CloseGraph();
    ResetCloseRequest();
    ClearKeyQueue();
  }

  // Takes screenshots until `colour` covers exactly a width x height block (the
  // X server may show a presentation a moment later), for at most 3 seconds.
  static ColourBlock WaitForBlock(Rgb colour, int width, int height, bool present,
                                  Screenshot* last = nullptr) {
    ColourBlock block;
    Screenshot shot;
    const auto deadline = Clock::now() + 3s;
    do {
      if (present) KeyPressed();  // a poll presents; a retrace does not map the window
      std::string error;
      if (!TakeScreenshot(display_, shot, error)) {
        ADD_FAILURE() << error;
        break;
      }
      block = FindColour(shot, colour);
      if (block.width == width && block.height == height && block.count == long{width} * height)
        break;
      std::this_thread::sleep_for(20ms);
    } while (Clock::now() < deadline);
    if (last) *last = std::move(shot);
    return block;
  }

  // The screen green, shown in a window of width x height, and its first
  // events taken: the window shows whole, so rows that change alone are copied.
  static void ShowGreenScreen(int width, int height) {
    SetTestColours();
    FillBar(kGreenish, 0, 0, 639, 479);
    ASSERT_EQ(WaitForBlock(kGreenishRgb, width, height, true).count, long{width} * height);
    PollKeysDuring(200ms);
    ASSERT_TRUE(SdlServerCopiesRows());
  }

  static void PollKeysFor(std::chrono::milliseconds span) { PollKeysDuring(span); }

  static std::string display_;
  static std::string error_;
};

std::string SdlWindow::display_;
std::string SdlWindow::error_;

TEST_F(SdlWindow, DrawingShowsThePaletteColoursInWholeBlocks) {
  int width = 0, height = 0;
  ASSERT_TRUE(SdlWindowSize(width, height));
  // 640x480 twice fits the 1280x1024 display; three times does not.
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 960);

  SetTestColours();
  FillBar(kGreenish, 10, 20, 109, 69);   // 100 x 50
  FillBar(kBluish, 200, 100, 239, 179);  // 40 x 80
  PutPixel(300, 300, kPink);
  Screenshot shot;
  const ColourBlock green = WaitForBlock(kGreenishRgb, 200, 100, true, &shot);
  ASSERT_EQ(green.count, 200 * 100) << "the bar is not shown as a uniform 2x block";
  const ColourBlock blue = FindColour(shot, kBluishRgb);
  const ColourBlock pink = FindColour(shot, kPinkRgb);
  EXPECT_EQ(blue.count, 80 * 160);
  EXPECT_EQ((std::array{blue.left - green.left, blue.top - green.top, blue.width, blue.height}),
            (std::array{380, 160, 80, 160}));
  EXPECT_EQ((std::array{pink.left - green.left, pink.top - green.top, pink.width, pink.height}),
            (std::array{580, 560, 2, 2}));
  // Colour 0 around the bar, and the screen centred horizontally.
  EXPECT_EQ(shot.At(green.left - 1, green.top), kBlack);
  EXPECT_EQ(shot.At(green.left, green.top - 1), kBlack);
  EXPECT_EQ(green.left - 20, (kXvfbWidth - 1280) / 2);
}

TEST_F(SdlWindow, PaletteChangeFromTheTickShowsWhileWaitingForAKey) {
  SetTestColours();
  FillBar(kBluish, 200, 100, 239, 179);
  ASSERT_EQ(WaitForBlock(kBluishRgb, 80, 160, true).count, 80 * 160);

  // The tick changes the palette once, as the flash does; the program only
  // waits for a key meanwhile and draws nothing.
  static std::atomic<bool> changed;
  changed = false;
  const TickHandler previous = GetTickHandler();
  SetTickHandler([] {
    if (!changed.exchange(true)) DacSetEntry(kBluish, 50, 10, 30);
  });
  ColourBlock recoloured, old;
  std::thread watcher([&] {
    Screenshot shot;
    recoloured = WaitForBlock(Rgb{203, 40, 121}, 80, 160, false, &shot);
    old = FindColour(shot, kBluishRgb);
    PressEsc();  // ends the wait
  });
  EXPECT_EQ(ReadKey(), 27);
  watcher.join();
  SetTickHandler(previous);
  EXPECT_TRUE(changed);
  EXPECT_EQ(recoloured.count, 80 * 160) << "a palette change alone was not shown during a wait";
  EXPECT_EQ(old.count, 0);
}

TEST_F(SdlWindow, ModeChangeRefitsTheWindow) {
  int width = 0, height = 0;
  ASSERT_TRUE(SetGraphMode(kMode800x600));
  ASSERT_TRUE(SdlWindowSize(width, height));
  EXPECT_EQ((std::array{width, height}), (std::array{800, 600}));
  SetTestColours();
  FillBar(kGreenish, 0, 0, 99, 49);
  EXPECT_EQ(WaitForBlock(kGreenishRgb, 100, 50, true).count, 100 * 50);

  ASSERT_TRUE(SetGraphMode(kMode640x480));
  ASSERT_TRUE(SdlWindowSize(width, height));
  EXPECT_EQ((std::array{width, height}), (std::array{1280, 960}));
}

TEST_F(SdlWindow, PresentsOnlyWhatChanged) {
  SetTestColours();
  FillBar(kGreenish, 10, 20, 109, 69);
  ASSERT_EQ(WaitForBlock(kGreenishRgb, 200, 100, true).count, 200 * 100);
  PollKeysFor(200ms);  // the window's first events settle
  const int settled = SdlPresentCount();
  PollKeysFor(300ms);
  EXPECT_EQ(SdlPresentCount(), settled) << "an unchanged screen was presented again";
  PutPixel(0, 0, kPink);
  PollKeysFor(100ms);
  EXPECT_EQ(SdlPresentCount(), settled + 1);
  DacSetEntry(kPink, 1, 2, 3);
  PollKeysFor(100ms);
  EXPECT_EQ(SdlPresentCount(), settled + 2);
}

// The window, pixel by pixel from window row `firstRow` down, against the
// screen through the palette as blocks of the window's whole factor: the
// first difference, or "" when it shows the screen exactly.
std::string WindowDiffersFromScreen(const Screenshot& shot, int firstRow = 0) {
  const ScreenView view = GetScreenView();
  PaletteBytes dac;
  DacReadAll(dac);
  const int factor = shot.width / view.width;
  if (factor < 1 || shot.width != factor * view.width || shot.height != factor * view.height)
    return "the window is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
  for (int y = firstRow; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* c =
          &dac[3 * view.pixels[static_cast<size_t>(y / factor) * view.width + x / factor]];
      const Rgb want{Expand6To8(c[0]), Expand6To8(c[1]), Expand6To8(c[2])};
      const Rgb seen = shot.At(x, y);
      if (!(seen == want))
        return "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(seen.r) + "," + std::to_string(seen.g) + "," +
               std::to_string(seen.b) + ", the screen's " + std::to_string(want.r) + "," +
               std::to_string(want.g) + "," + std::to_string(want.b);
    }
  return "";
}

// Each key poll after a change presents (past the 60 Hz limit) only the 8x8
// tiles that changed, scaled to the window's 2x blocks, or nothing at all;
// the window always shows the whole screen.
// Run with the X server scaling the screen (the default where it can) and with
// the program scaling it into the window surface (asked for by name).
class SdlWindowScaling : public SdlWindow, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    setenv("VELONYX_RENDERER", GetParam(), 1);
    SdlWindow::SetUp();
  }
  void TearDown() override {
    SdlWindow::TearDown();
    unsetenv("VELONYX_RENDERER");
  }
};

INSTANTIATE_TEST_SUITE_P(BothScalers, SdlWindowScaling, testing::Values("", "surface"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return *info.param ? std::string("ByTheProgram")
                                              : std::string("ByTheServer");
                         });

void SendsOnlyTheChangedTilesAndShowsTheWholeScreen(const std::string& display, bool byServer) {
  SetTestColours();
  // A screen of 64 colours (entries 16..79) in 80x60 blocks, and one bar in
  // entry 200, which nothing else shows.
  for (int i = 0; i < 64; ++i)
    FillBar(static_cast<uint8_t>(16 + i), 80 * (i % 8), 60 * (i / 8), 80 * (i % 8) + 79,
            60 * (i / 8) + 59);
  constexpr uint8_t kAlone = 200;
  FillBar(kAlone, 304, 200, 343, 231);
  KeyPressed();
  PollKeysDuring(200ms);  // the first frame and the window's first events
  std::string differs = "no screenshot";
  Screenshot shot;
  std::string error;
  for (auto deadline = Clock::now() + 3s; !differs.empty() && Clock::now() < deadline;
       std::this_thread::sleep_for(20ms)) {
    ASSERT_TRUE(TakeScreenshot(display, shot, error, SdlX11WindowId())) << error;
    differs = WindowDiffersFromScreen(shot);
  }
  EXPECT_EQ(differs, "") << "the first frame";
  // Xvfb has the Render and shared-memory extensions; nothing covers the window.
  EXPECT_EQ(SdlServerScales(), byServer);
  EXPECT_EQ(SdlServerCopiesRows(), byServer);

  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<ScreenRect> sent;  // none: nothing is presented
  };
  const Step steps[] = {
      {"a bar over two tiles each way",
       [] { FillBar(kPink, 100, 50, 109, 57); },
       {{192, 96, 32, 32}}},
      {"the last pixel", [] { PutPixel(639, 479, kGreenish); }, {{1264, 944, 16, 16}}},
      {"two bars apart",
       [] {
         FillBar(kBluish, 0, 0, 7, 7);
         FillBar(kBluish, 320, 240, 327, 247);
       },
       {{0, 0, 16, 16}, {640, 480, 16, 16}}},
      {"a text row",
       [] {
         SetColor(kPink);
         OutTextXY(16, 400, "AB");
       },
       {{32, 800, 32, 16}}},
      {"the same bar again", [] { FillBar(kPink, 100, 50, 109, 57); }, {}},
      {"an entry only one bar shows",
       [] { DacSetEntry(kAlone, 10, 20, 30); },
       {{608, 400, 80, 64}}},
      {"an entry no pixel shows", [] { DacSetEntry(250, 1, 2, 3); }, {}},
      // Only the rows drawn are sent again: the window must still show the
      // rows between as they were.
      {"every other row of two tiles, as a picture at x2",
       [] {
         for (int y = 104; y <= 110; y += 2) FillBar(kPink, 200, y, 215, y);
       },
       {{400, 208, 32, 16}}},
      {"a row redrawn where the rows below show an entry recoloured",
       [] {
         FillBar(kGreenish, 304, 200, 311, 200);
         DacSetEntry(kAlone, 40, 50, 60);
       },
       {{608, 400, 80, 64}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    std::this_thread::sleep_for(20ms);  // past the 60 Hz limit
    const int before = SdlPresentCount();
    step.change();
    KeyPressed();
    if (step.sent.empty()) {
      EXPECT_EQ(SdlPresentCount(), before) << "something was sent";
      continue;
    }
    EXPECT_EQ(SdlPresentCount(), before + 1);
    EXPECT_EQ(SdlLastSentRects(), step.sent);
  }
  differs = "no screenshot";
  for (auto deadline = Clock::now() + 3s; !differs.empty() && Clock::now() < deadline;
       std::this_thread::sleep_for(20ms)) {
    KeyPressed();
    ASSERT_TRUE(TakeScreenshot(display, shot, error, SdlX11WindowId())) << error;
    differs = WindowDiffersFromScreen(shot);
  }
  EXPECT_EQ(differs, "") << "after the partial frames";

  // A mode change presents the whole window.
  ASSERT_TRUE(SetGraphMode(kMode800x600));
  FillBar(kGreenish, 0, 0, 9, 9);
  PollKeysDuring(100ms);
  int width = 0, height = 0;
  ASSERT_TRUE(SdlWindowSize(width, height));
  EXPECT_EQ(SdlLastSentRects(), (std::vector<ScreenRect>{{0, 0, width, height}}));
}

TEST_P(SdlWindowScaling, SendsOnlyTheChangedTilesAndShowsTheWholeScreen) {
  SendsOnlyTheChangedTilesAndShowsTheWholeScreen(display_, *GetParam() == '\0');
}

// Takes screenshots of the window until it shows the screen exactly from
// window row `firstRow` down, for at most 3 seconds: the last difference.
std::string WaitUntilWindowShowsScreen(const std::string& display, int firstRow = 0) {
  std::string differs = "no screenshot", error;
  Screenshot shot;
  for (auto deadline = Clock::now() + 3s; !differs.empty() && Clock::now() < deadline;
       std::this_thread::sleep_for(20ms)) {
    KeyPressed();
    if (!TakeScreenshot(display, shot, error, SdlX11WindowId())) return error;
    differs = WindowDiffersFromScreen(shot, firstRow);
  }
  return differs;
}

// Every other row of two tiles from screen row `first`, as a picture at x2.
void DrawLinedRows(uint8_t colour, int first) {
  for (int y = first; y <= first + 6; y += 2) FillBar(colour, 200, y, 215, y);
}

// A copy within the window reads what the window shows: while another
// client's window covers part of it, a row that changed alone is scaled into
// each of its window rows again, and the copies come back when it goes.
TEST_F(SdlWindow, RowsAreNotCopiedFromUnderAnotherWindow) {
  ShowGreenScreen(1280, 960);
  if (HasFatalFailure()) return;
  XClient* other = ConnectXClient(display_);
  ASSERT_NE(other, nullptr);
  int left = 0, top = 0;
  ASSERT_TRUE(WindowOnScreen(other, SdlX11WindowId(), left, top));
  // It hides window row 208, the first of screen row 104's two, and not 209.
  const unsigned long cover = CoverWithWindow(other, left, top, 1280, 209);
  PollKeysDuring(200ms);  // the server's word, and the whole frame it asks for
  EXPECT_FALSE(SdlServerCopiesRows());
  DrawLinedRows(kPink, 104);
  std::this_thread::sleep_for(20ms);  // past the 60 Hz limit
  KeyPressed();
  EXPECT_EQ(WaitUntilWindowShowsScreen(display_, 209), "") << "below the other window";
  DestroyXWindow(other, cover);
  PollKeysDuring(200ms);
  EXPECT_TRUE(SdlServerCopiesRows());
  DisconnectXClient(other);
}

// A frame of more single rows than a clip can sensibly hold (every other row
// in 16 strips the screen's height: 3840) is drawn whole, area by area, and
// not through the clip of the frame before.
TEST_F(SdlWindow, AFrameOfScatteredRowsIsDrawnWhole) {
  ShowGreenScreen(1280, 960);
  if (HasFatalFailure()) return;
  DrawLinedRows(kPink, 104);          // a clip of four rows
  std::this_thread::sleep_for(20ms);  // past the 60 Hz limit
  KeyPressed();
  EXPECT_EQ(WaitUntilWindowShowsScreen(display_), "") << "the lined rows";
  for (int strip = 0; strip < 16; ++strip)
    for (int y = 0; y < 480; y += 2) FillBar(kBluish, 32 + 32 * strip, y, 39 + 32 * strip, y);
  std::this_thread::sleep_for(20ms);
  KeyPressed();
  EXPECT_EQ(WaitUntilWindowShowsScreen(display_), "") << "the scattered rows";
}

// At x3 a row that changed alone is drawn into the first of its three window
// rows and copied onto the other two.
class SdlWindowAtThree : public SdlWindow {
 protected:
  static void SetUpTestSuite() { display_ = StartXvfb(error_, {"-screen", "0", "1920x1440x24"}); }
};

TEST_F(SdlWindowAtThree, RowsThatChangedAloneFillTheirWindowRows) {
  ShowGreenScreen(1920, 1440);
  if (HasFatalFailure()) return;
  DrawLinedRows(kPink, 104);
  FillBar(kBluish, 0, 479, 7, 479);   // the last row, whose copies end at the window's edge
  std::this_thread::sleep_for(20ms);  // past the 60 Hz limit
  KeyPressed();
  EXPECT_EQ(WaitUntilWindowShowsScreen(display_), "");
  std::this_thread::sleep_for(20ms);
  DrawLinedRows(kBluish, 105);  // between them
  KeyPressed();
  EXPECT_EQ(WaitUntilWindowShowsScreen(display_), "");
}

// A server without shared memory cannot be given the screen to scale: the
// program scales it into the window surface, and shows the same.
class SdlWindowWithoutSharedMemory : public SdlWindow {
 protected:
  static void SetUpTestSuite() { display_ = StartXvfb(error_, {"-extension", "MIT-SHM"}); }
};

TEST_F(SdlWindowWithoutSharedMemory, TheProgramScales) {
  SendsOnlyTheChangedTilesAndShowsTheWholeScreen(display_, false);
}

// Share of one core the process used while `loop` ran.
double CpuShare(const std::function<void()>& loop) {
  const auto cpuSeconds = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
  };
  const double cpuBefore = cpuSeconds();
  const auto start = Clock::now();
  loop();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return (cpuSeconds() - cpuBefore) / wall;
}

// Keys typed on the keyboard (XTest) reach the program with the modifiers
// held at each press: the window takes no releases, so a modifier let go
// before the next key must not stay held. The right Alt types the letter,
// the left one makes the Alt combination, whichever came before.
TEST_F(SdlWindow, TypedKeysCarryTheModifiersHeldAtTheirPress) {
  SetTestColours();
  FillBar(kGreenish, 0, 0, 639, 479);
  ASSERT_GT(WaitForBlock(kGreenishRgb, 1280, 960, true).count, 0);
  XClient* client = ConnectXClient(display_);
  ASSERT_NE(client, nullptr);
  int left = 0, top = 0;
  ASSERT_TRUE(WindowOnScreen(client, SdlX11WindowId(), left, top));
  // Without a window manager the keyboard follows the pointer.
  if (!MovePointerAsADevice(client, left + 300, top + 300)) {
    DisconnectXClient(client);
    GTEST_SKIP() << "XTest cannot be had";
  }
  PollKeysDuring(100ms);
  ClearKeyQueue();
  struct Case {
    std::initializer_list<const char*> keys;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {{"Shift_L", "Tab"}, {0, 0x0F}},
      {{"Tab"}, {9}},
      {{"Shift_R", "a"}, {'A'}},
      {{"a"}, {'a'}},
      {{"Control_L", "F1"}, {0, 0x5E}},
      {{"F1"}, {0, 0x3B}},
      {{"Alt_L", "r"}, {0, 0x13}},
      {{"r"}, {'r'}},
      {{"Alt_R", "r"}, {'r'}},
      {{"Alt_L", "x"}, {0, 0x2D}},
      {{"Alt_L", "Shift_L", "x"}, {0, 0x2D}},
      {{"KP_8"}, {0, 0x48}},
      {{"Num_Lock"}, {}},
      {{"KP_8"}, {'8'}},
      {{"Num_Lock"}, {}},
      {{"KP_8"}, {0, 0x48}},
  };
  for (const Case& c : cases) {
    const std::string name = [&] {
      std::string joined;
      for (const char* key : c.keys) joined += (joined.empty() ? "" : "+") + std::string(key);
      return joined;
    }();
    ASSERT_TRUE(TypeChordAsADevice(client, c.keys)) << name;
    std::vector<int> got;
    {
      Watchdog watchdog;  // an Esc after 5 s ends a wait for a code that never comes
      for (size_t i = 0; i < c.codes.size(); ++i) got.push_back(ReadKey());
    }
    PollKeysDuring(50ms);
    while (KeyPressed()) got.push_back(ReadKey());
    EXPECT_EQ(got, c.codes) << name;
  }
  DisconnectXClient(client);
}

TEST_F(SdlWindow, IdleKeyLoopsUseLittleCpu) {
  SetTestColours();
  FillBar(kGreenish, 10, 20, 109, 69);
  KeyPressed();
  const double polling = CpuShare([] { PollKeysFor(1000ms); });
  EXPECT_LT(polling, 0.2) << "a loop polling for keys burns the CPU";

  const double waiting = CpuShare([] {
    std::thread presser([] {
      std::this_thread::sleep_for(700ms);
      PressEsc();
    });
    ReadKey();
    presser.join();
  });
  EXPECT_LT(waiting, 0.2) << "waiting for a key burns the CPU";
}

TEST_F(SdlWindow, EndingFromOutsideUnwindsAWaitAndHidesTheWindow) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"window closed",
       [] {
         SDL_Event event{};
         event.type = SDL_WINDOWEVENT;
         event.window.event = SDL_WINDOWEVENT_CLOSE;
         SDL_PushEvent(&event);
       }},
      {"SIGTERM", [] { kill(getpid(), SIGTERM); }},
      {"SIGINT", [] { kill(getpid(), SIGINT); }},
      {"SIGHUP", [] { kill(getpid(), SIGHUP); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::thread ender([&] {
      std::this_thread::sleep_for(100ms);
      c.end();
    });
    bool stuck = false;
    {
      Watchdog watchdog;
      EXPECT_EQ(ReadKey(), 27);
      ender.join();
      stuck = watchdog.fired;
    }
    EXPECT_FALSE(stuck) << "the close request did not end the wait";
    EXPECT_TRUE(CloseRequested());
    EXPECT_TRUE(SdlWindowHidden());
    Close();
    Open();
  }
}

// A close signal the program was started with ignored (nohup's hang-up, a
// shell's Ctrl-C kept from a background job) stays ignored while the window
// is open, and is ignored again once it closes.
TEST_F(SdlWindow, SignalsStartedIgnoredStayIgnored) {
  const auto disposition = [](int signal) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
  };
  Close();
  signal(SIGHUP, SIG_IGN);
  Open();
  EXPECT_EQ(disposition(SIGHUP), SIG_IGN);
  EXPECT_NE(disposition(SIGTERM), SIG_DFL) << "SIGTERM is not taken as a close";
  Close();
  EXPECT_EQ(disposition(SIGHUP), SIG_IGN);
  signal(SIGHUP, SIG_DFL);
  Open();
}

// A long operation that only waits for the retrace between its steps still
// sees the window being closed.
TEST_F(SdlWindow, ACloseIsSeenAtARetrace) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
  const auto deadline = Clock::now() + 2s;
  while (!CloseRequested() && Clock::now() < deadline) {
    FillBar(kGreenish, 0, 0, 9, 9);  // a step of the operation
    WaitForRetrace();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(CloseRequested());
}

// Environment variables set for one test and put back afterwards.
struct ScopedEnv {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
  }
};

// SDL's message, and which display could not be had: none named, or the one
// named (cut short, control characters shown as '?', so that the line stays
// one line and writes nothing to the terminal but text).
TEST(SdlWindowWithoutDisplay, OpeningFailsWithTheDisplaysMessage) {
  // clang-format off
  const struct { const char* display; const char* message; } cases[] = {
      {":59999",                      "x11 not available (cannot open display :59999)"},
      {nullptr,                       "x11 not available (DISPLAY is not set)"},
      {"",                            "x11 not available (DISPLAY is not set)"},
      {"\x1b]0;owned\ahost:0",       "x11 not available (cannot open display ?]0;owned?h...)"},
  };
  // clang-format on
  for (const auto& c : cases) {
    ScopedEnv env;
    env.Set("DISPLAY", c.display);
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", "x11");
    EXPECT_EQ(InitGraph(kMode640x480), kGrNotDetected);
    EXPECT_FALSE(GraphicsActive());
    EXPECT_EQ(GraphErrorMsg(kGrNotDetected), c.message) << (c.display ? c.display : "unset");
  }
}

TEST(SdlWindowWithoutDisplay, NeverFallsBackToAnInvisibleScreen) {
  // Unset, and set but empty: neither names a driver.
  for (const char* driverVariable : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(driverVariable ? "SDL_VIDEODRIVER empty" : "SDL_VIDEODRIVER unset");
    ScopedEnv env;
    env.Set("DISPLAY", ":59999");
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", driverVariable);
    if (InitGraph(kMode640x480) == kGrOk) {
      // Some real display (a console) answered; it must be one a user sees.
      const std::string driver = SDL_GetCurrentVideoDriver();
      CloseGraph();
      EXPECT_NE(driver, "offscreen");
      EXPECT_NE(driver, "dummy");
    } else {
      EXPECT_EQ(GraphErrorMsg(kGrNotDetected),
                "No available video device (cannot open display :59999)");
    }
  }
}

}  // namespace
