// The slideshow's countdown and walk, driven through the headless backend.
#include "shell/slideshow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/panel.h"
#include "panels/screen_checks.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "sample_pictures.h"
#include "shell/settings.h"
#include "support/screen_text.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

class Countdown : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
    SetColor(kCountdownColour);
    SetFillStyle(kSolidFill, 0);
  }
  void TearDown() override {
    CloseGraph();
    HeadlessReset();
    Shell() = ShellSettings{};
  }
};

// What the strip shows each time the countdown waits, and how long it took.
struct CountdownRun {
  std::vector<std::string> shown;
  uint64_t elapsedMs = 0;
};

CountdownRun RunCountdown(int16_t delay, int panelX, int textLeft, int typeAtWait = -1) {
  Shell().slideDelay = delay;
  CountdownRun run;
  HeadlessSetIdleHook([&] {
    run.shown.push_back(ScreenText(textLeft, 0, 14, kCountdownColour));
    if (static_cast<int>(run.shown.size()) == typeAtWait) HeadlessPushKeys("k");
  });
  const uint64_t start = MonotonicMs();
  SlideTimer(static_cast<int16_t>(panelX));
  run.elapsedMs = MonotonicMs() - start;
  HeadlessSetIdleHook(nullptr);
  return run;
}

void ExpectStripBlack() {
  for (int y = 0; y <= 8; ++y)
    for (int x = 0; x <= 140; ++x) ASSERT_EQ(GetPixel(x, y), 0) << x << "," << y;
}

TEST_F(Countdown, CountsDownOnceASecondAndDisappears) {
  // The clock starts on a whole second, so the first second is a full one.
  CountdownRun run = RunCountdown(3, 0, 16);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"Timer = 3", "Timer = 2", "Timer = 1"}));
  EXPECT_GE(run.elapsedMs, 3000u);
  EXPECT_LT(run.elapsedMs, 3050u);
  ExpectStripBlack();
}

TEST_F(Countdown, TheFirstSecondEndsWhenTheClocksSecondsChange) {
  HeadlessAdvanceMs(700);
  CountdownRun run = RunCountdown(2, 0, 16);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"Timer = 2", "Timer = 1"}));
  EXPECT_GE(run.elapsedMs, 1300u);
  EXPECT_LT(run.elapsedMs, 1350u);
}

TEST_F(Countdown, LongerDelaysStartHalfACharacterFurtherLeftPerDigit) {
  struct Case {
    int16_t delay;
    int panelX;
    int textLeft;
  };
  for (const Case& c : {Case{9, 100, 116}, Case{10, 100, 112}, Case{100, 100, 108},
                        Case{1000, 100, 104}, Case{1000, 0, 4}, Case{1000, -10, 0}}) {
    SCOPED_TRACE(c.delay);
    ClearDevice();
    Shell().slideDelay = c.delay;
    std::string shown;
    HeadlessSetIdleHook([&] {  // read the text at the first wait, then stop
      shown = ScreenText(c.textLeft, 0, 14, kCountdownColour);
      HeadlessPushKeys("k");
    });
    SlideTimer(static_cast<int16_t>(c.panelX));
    DiscardWaitingKeys();
    EXPECT_EQ(shown, "Timer = " + std::to_string(c.delay));
  }
}

TEST_F(Countdown, TenSecondsCountFromTenDownToOne) {
  CountdownRun run = RunCountdown(10, 0, 12);
  ASSERT_EQ(run.shown.size(), 10u);
  EXPECT_EQ(run.shown.front(), "Timer = 10");
  EXPECT_EQ(run.shown[1], "Timer = 9");
  EXPECT_EQ(run.shown.back(), "Timer = 1");
  ExpectStripBlack();
}

TEST_F(Countdown, NoDelayOrANegativeOneHoldsNothing) {
  for (int16_t delay : {0, -5}) {
    CountdownRun run = RunCountdown(delay, 0, 16);
    EXPECT_TRUE(run.shown.empty()) << delay;
    EXPECT_LT(run.elapsedMs, 5u);
    ExpectStripBlack();
  }
}

TEST_F(Countdown, AKeyEndsItAtOnceAndStaysWaiting) {
  CountdownRun run = RunCountdown(5, 0, 16, 2);
  EXPECT_EQ(run.shown, (std::vector<std::string>{"Timer = 5", "Timer = 4"}));
  EXPECT_LT(run.elapsedMs, 1050u);
  ExpectStripBlack();
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'k');
}

// ---- The show through the program, on real folders --------------------------

// What the screen showed each time the program waited: the entry under the
// left panel's cursor, the countdown text, and the colour at a point of the
// picture area.
struct Seen {
  std::string cursor;
  std::string countdown;
  uint8_t picture = 0;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.cursor << ", \"" << s.countdown << "\", " << int{s.picture} << "}";
}

class Show : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    std::filesystem::create_directories(drive.root / "SHOW" / "DIR");
    drive.Write("SHOW/A.SCR", SolidScr(2));   // red
    drive.Write("SHOW/B.SCR", SolidScr(4));   // green
    drive.Write("SHOW/C.SCR", SolidScr(6));   // yellow
    drive.Write("SHOW/0NOTE.TXT", Bytes(100, 'x'));
    ASSERT_EQ(DosChDir("C:\\SHOW"), kDosOk);
  }

  // Runs the program, noting what each wait showed and typing `keys[i]` at
  // wait i. The countdown stands at x 16 above the panel; the x2 picture at
  // (125, 47) on the 640x480 screen.
  std::vector<Seen> Run(const std::vector<std::string>& args,
                        const std::vector<std::string>& keys = {}, int pictureX = 125 + 20,
                        int pictureY = 47 + 20) {
    HeadlessReset();
    std::vector<Seen> seen;
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < 40; ++i) {
      const std::string typed = i < keys.size() ? keys[i] : "";
      steps.push_back({[&seen, pictureX, pictureY] {
                         const Panel& panel = Panels()[0];
                         seen.push_back({panel.count ? EntryName(panel, panel.cursor) : "",
                                         ScreenText(16, 0, 14, kCountdownColour),
                                         GetPixel(pictureX, pictureY)});
                       },
                       typed});
    }
    RunScript(args, steps);
    return seen;
  }
  TempDrive drive;
};

constexpr uint8_t kRed = kBaseCodeOf[2], kGreen = kBaseCodeOf[4], kYellow = kBaseCodeOf[6];

TEST_F(Show, EveryPictureIsHeldWithItsCountdownAndTheLastStaysUntilAKey) {
  // Entries: "..", DIR, 0NOTE.TXT, A.SCR, B.SCR, C.SCR. The first three are
  // tried and passed over; C.SCR, the last, is shown by the closing preview
  // without a countdown (the panel is gone by then) and stays until a key.
  std::vector<Seen> seen = Run({"/w", "/t2"});
  const std::vector<Seen> expected = {
      {"A.SCR", "Timer = 2", kRed},   {"A.SCR", "Timer = 1", kRed},
      {"B.SCR", "Timer = 2", kGreen}, {"B.SCR", "Timer = 1", kGreen},
      {"", "", kYellow},
  };
  EXPECT_EQ(seen, expected);
}

// The title names the picture on the screen: each held one, and the last,
// which the closing preview shows, while it waits for the key.
TEST_F(Show, TheTitleNamesThePictureOnTheScreen) {
  HeadlessReset();
  std::vector<std::string> titles;
  std::vector<ScriptStep> steps(4, ScriptStep{[&] { titles.push_back(HeadlessWindowTitle()); }, ""});
  RunScript({"/w", "/t1"}, steps);
  const std::string folder = "Velonyx \u2014 " + (drive.root / "SHOW").string();
  EXPECT_EQ(titles, (std::vector<std::string>{folder + "/A.SCR", folder + "/B.SCR",
                                              folder + "/C.SCR"}));
}

TEST_F(Show, AKeyDuringTheCountdownEndsTheShowAndTheProgramAtOnce) {
  // The key at B's first second: no further wait, no key needed to leave.
  std::vector<Seen> seen = Run({"/w", "/t3"}, {"", "", "", "k"});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[3], (Seen{"B.SCR", "Timer = 3", kGreen}));
  EXPECT_FALSE(CloseRequested()) << "the program ended without waiting again";
}

TEST_F(Show, NoDelayShowsEachPictureWithoutHoldingIt) {
  for (const char* delay : {"/t0", "/t-5"}) {
    SCOPED_TRACE(delay);
    std::vector<Seen> seen = Run({"/w", delay});
    EXPECT_EQ(seen, std::vector<Seen>{(Seen{"", "", kYellow})})
        << "only the wait for the key that ends the program";
  }
}

TEST_F(Show, ScaleOneCentresThePicturesAndLargerScalesShowThemAtTwo) {
  struct Case {
    const char* scale;
    int x, y;  // a point inside the picture that lies outside it at the other scale
  };
  for (const Case& c : {Case{"/s1", 191 + 250, 143 + 5}, Case{"/s2", 125 + 500, 47 + 6},
                        Case{"/s4", 125 + 500, 47 + 6}}) {
    SCOPED_TRACE(c.scale);
    std::vector<Seen> seen = Run({"/w", c.scale}, {"k"}, c.x, c.y);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Seen{"A.SCR", "Timer = 3", kRed}));
  }
}

TEST_F(Show, ABorderScreenIsHeldWholeInThePictureArea) {
  // At x2 the 384x304 picture fits the 512x384 area whole, centred: its
  // pixel (4, 10) is in the border, in the first run of line 10: black.
  drive.Write("SHOW/AB.BSC", SampleBorderScreen(false));
  ASSERT_EQ(SampleBorderByte(24 * 10) & 7, 0);
  const int x = 125 + 64 + 4, y = 47 + 40 + 10;
  std::vector<Seen> seen = Run({"/w", "/t1"}, {}, x, y);
  const std::vector<Seen> expected = {
      {"A.SCR", "Timer = 1", kRed},
      {"AB.BSC", "Timer = 1", kBaseCodeOf[0]},
      {"B.SCR", "Timer = 1", kGreen},
      {"", "", kYellow},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(Show, TheCursorBarIsFirstDrawnWhenTheShowMovesTheCursor) {
  // In a root of files only, A.SCR is entry 1, where the cursor starts.
  TempDrive root;
  root.Write("A.SCR", SolidScr(2));
  root.Write("B.SCR", SolidScr(4));
  root.Write("C.SCR", SolidScr(6));
  // Row k of the /w panel has its bar from y 27 + 12k (the panel starts at 13).
  std::vector<int> barRows;
  std::string hint;  // below the panel
  std::vector<ScriptStep> steps(3);
  for (ScriptStep& step : steps)
    step.check = [&] {
      hint = ScreenText(0, 479 - 8, 14, 7);
      for (int row = 0; row < 4; ++row)
        if (GetPixel(10, 27 + 12 * row + 5) == 3) barRows.push_back(row);
      barRows.push_back(-1);
    };
  RunScript({"/w", "/t1"}, steps);
  // While A is shown no bar; while B is, the bar on row 1; at the end on C.
  EXPECT_EQ(barRows, (std::vector<int>{-1, 1, -1, 2, -1})) << "-1 ends each wait's rows";
  EXPECT_EQ(hint, "Any key - exit");
}

// The top strip holds nothing but the countdown and the format tag at the
// right edge (four characters here).
bool StripHoldsOnlyCountdownAndTag() {
  for (int y = 0; y <= 8; ++y)
    for (int x = 0; x < 639 - 32; ++x)
      if (GetPixel(x, y) != 0 && !(x >= 16 && x <= 16 + 112)) return false;
  return true;
}

TEST_F(Show, PicModeChangesLeaveNoInformationPanelInTheFolderShowsTopStrip) {
  // B.XPV sets PicMode to XPV during the show, Z.XPC back to XPC in the
  // closing preview; the /w screen has no information panel to update.
  drive.Write("SHOW/B.XPV", TestCardXpv());
  drive.Write("SHOW/Z.XPC", TestCardXpc());
  std::vector<bool> clean;
  std::vector<ScriptStep> steps(8);
  for (ScriptStep& step : steps) step.check = [&] { clean.push_back(StripHoldsOnlyCountdownAndTag()); };
  RunScript({"/w", "/t1"}, steps);
  // A.SCR, B.SCR, B.XPV, C.SCR held a second each, then Z.XPC until a key.
  EXPECT_EQ(clean, std::vector<bool>(5, true));
}

TEST_F(Show, F9ShowsTheActivePanelFromItsCursorAndEscReturnsToTheFileManager) {
  // The file manager's panel starts at ".." in C:\SHOW; the show passes over
  // "..", DIR and 0NOTE.TXT and holds A.SCR. Esc stops it there; the preview
  // shows A again, and F9 again starts from A.
  const std::string f9(kPressF9), esc(kPressEsc), f10(kPressF10);
  auto countdownOnA = [] {
    EXPECT_EQ(ScreenText(16, 0, 14, kCountdownColour), "Timer = 3");
    EXPECT_EQ(EntryName(Panels()[0], Panels()[0].cursor), "A.SCR");
    EXPECT_TRUE(AreaHolds(125, 47, 2, kRed));
  };
  auto backInTheFileManager = [] {
    EXPECT_EQ(ScreenText(16, 0, 14, kCountdownColour), "");
    EXPECT_EQ(EntryName(Panels()[0], Panels()[0].cursor), "A.SCR");
    EXPECT_TRUE(AreaHolds(125, 47, 2, kRed));
  };
  std::vector<ScriptStep> steps = {
      {nullptr, f9}, {countdownOnA, esc}, {backInTheFileManager, f9},
      {countdownOnA, esc}, {backInTheFileManager, f10},
  };
  EXPECT_EQ(RunScript({}, steps), steps.size());
  EXPECT_FALSE(CloseRequested()) << "F10 ended the program, not the script running out";
}

}  // namespace
