// The window's tick source fires at the PC timer's rate on absolute deadlines,
// so the count after a while is the rate times the time, and it stops for good.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/backend.h"
#include "platform/timer.h"

namespace {

std::atomic<int> ticks{0};

TEST(SdlTicks, FireAtThePcTimerRateUntilStopped) {
  const TickHandler previous = GetTickHandler();
  SetTickHandler([] { ticks.fetch_add(1); });
  ticks = 0;
  const auto start = std::chrono::steady_clock::now();
  BackendStartTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const int fired = ticks.load();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  BackendStopTicks();
  const int afterStop = ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  SetTickHandler(previous);

  // 1.5 s at 18.2 Hz: 27 ticks; a little either way for where the reads fall
  // and for a busy machine delaying the thread.
  EXPECT_NEAR(fired, std::floor(seconds * kTickHz), 2.0);
  EXPECT_EQ(ticks.load(), afterStop) << "ticks after the tick source was stopped";
}

}  // namespace
