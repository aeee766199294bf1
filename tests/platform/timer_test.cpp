// The timer tick and the clock on the headless virtual clock: the 18.2 Hz
// schedule without drift, chaining to the previous handler, unhooking, and
// the time of day.
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/headless.h"

namespace {

class Timer : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  void TearDown() override { HeadlessReset(); }
};

TEST_F(Timer, TicksFollowThePcTimerRateWithoutDrift) {
  struct Case {
    uint64_t stepMs;  // the clock advanced in steps of this size
    uint64_t totalMs;
    uint32_t ticks;
  };
  // clang-format off
  const Case cases[] = {
      {    10000,   10000,   182},   // 10 s / 54.925 ms
      {        1,   10000,   182},   // the same in 1 ms steps
      {        8,   60000,  1092},
      {  3600000, 3600000, 65543},   // one hour of PC timer ticks
      {       54,      54,     0},   // the first tick falls due at 54.925 ms
      {       55,      55,     1},
  };
  // clang-format on
  for (const Case& c : cases) {
    HeadlessReset();
    const uint32_t start = TickCount();
    for (uint64_t t = 0; t < c.totalMs; t += c.stepMs) HeadlessAdvanceMs(c.stepMs);
    EXPECT_EQ(TickCount() - start, c.ticks) << c.totalMs << " ms in steps of " << c.stepMs;
    EXPECT_EQ(MonotonicMs(), c.totalMs);
  }
}

TEST_F(Timer, AdvancingByTicksMovesTheClockToTheLastTick) {
  const uint32_t start = TickCount();
  HeadlessAdvanceTicks(5);
  EXPECT_EQ(TickCount() - start, 5u);
  EXPECT_EQ(MonotonicMs(), 275u);  // 5 * 54.925 ms, to the next whole ms
  HeadlessAdvanceTicks(182 - 5);
  EXPECT_EQ(TickCount() - start, 182u);
  EXPECT_EQ(MonotonicMs(), 9997u);
  HeadlessAdvanceTicks(0);
  HeadlessAdvanceTicks(-3);
  EXPECT_EQ(TickCount() - start, 182u);
}

std::atomic<int> ownTicks{0};
TickHandler chained = nullptr;

void CountingHandler() {
  ++ownTicks;
  chained();
}

TEST_F(Timer, AHookedHandlerChainsToThePreviousOneAndCanBeUnhooked) {
  ownTicks = 0;
  chained = GetTickHandler();
  SetTickHandler(&CountingHandler);
  EXPECT_EQ(GetTickHandler(), &CountingHandler);
  const uint32_t start = TickCount();
  HeadlessAdvanceTicks(10);
  EXPECT_EQ(ownTicks, 10);
  EXPECT_EQ(TickCount() - start, 10u) << "the system handler still counts";

  SetTickHandler(chained);
  HeadlessAdvanceTicks(3);
  EXPECT_EQ(ownTicks, 10);
  EXPECT_EQ(TickCount() - start, 13u);
}

TEST_F(Timer, HeadlessResetPutsTheSystemHandlerBack) {
  ownTicks = 0;
  chained = GetTickHandler();
  SetTickHandler(&CountingHandler);
  HeadlessReset();
  const uint32_t start = TickCount();
  HeadlessAdvanceTicks(2);
  EXPECT_EQ(ownTicks, 0);
  EXPECT_EQ(TickCount() - start, 2u);
}

std::atomic<bool> slowStarted{false};
std::atomic<bool> slowFinished{false};

void SlowHandler() {
  slowStarted = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  slowFinished = true;
}

TEST_F(Timer, UnhookingWaitsForATickStillRunningTheOldHandler) {
  slowStarted = false;
  slowFinished = false;
  SetTickHandler(&SlowHandler);
  std::thread tick(FireTick);
  while (!slowStarted) std::this_thread::yield();
  SetTickHandler(nullptr);
  // Whatever the old handler uses may be released from here on.
  EXPECT_TRUE(slowFinished);
  tick.join();
}

void UnhookingHandler() {
  ++ownTicks;
  SetTickHandler(nullptr);  // must not wait for the tick it runs in
}

TEST_F(Timer, AHandlerMayUnhookItself) {
  ownTicks = 0;
  SetTickHandler(&UnhookingHandler);
  HeadlessAdvanceTicks(3);
  EXPECT_EQ(ownTicks, 1);
}

TEST_F(Timer, TimeOfDayFollowsTheVirtualClock) {
  struct Case {
    uint64_t advanceMs;  // from the previous case
    TimeOfDay expected;
  };
  // clang-format off
  const Case cases[] = {
      {       0, {12,  0,  0,  0}},
      {       9, {12,  0,  0,  0}},
      {       1, {12,  0,  0,  1}},
      { 3723440, {13,  2,  3, 45}},
      {39476540, {23, 59, 59, 99}},
      {      10, { 0,  0,  0,  0}},   // past midnight
      {    1500, { 0,  0,  1, 50}},
  };
  // clang-format on
  for (const Case& c : cases) {
    HeadlessAdvanceMs(c.advanceMs);
    const TimeOfDay t = GetTimeOfDay();
    EXPECT_EQ(t.hours, c.expected.hours) << "at " << MonotonicMs() << " ms";
    EXPECT_EQ(t.minutes, c.expected.minutes);
    EXPECT_EQ(t.seconds, c.expected.seconds);
    EXPECT_EQ(t.hundredths, c.expected.hundredths);
  }
}

}  // namespace
