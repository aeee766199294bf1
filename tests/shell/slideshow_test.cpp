// The slideshow's countdown and walk, driven through the headless backend.
#include "shell/slideshow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "shell/settings.h"
#include "support/screen_text.h"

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

}  // namespace
