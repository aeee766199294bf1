// The key queue and the close request: after a close every kind of key loop
// of the program unwinds, and a headless script that runs out closes too.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/timer.h"

namespace {

// A loop that has not ended after this many rounds is taken as hanging.
constexpr int kRoundLimit = 1000000;

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  void TearDown() override { HeadlessReset(); }
};

TEST_F(Keyboard, CodesComeInOrderAndExtendedKeysAsZeroAndScanCode) {
  HeadlessPushKeys("ab");
  HeadlessPushExtendedKey(0x48);
  std::vector<uint8_t> codes;
  while (KeyPressed()) codes.push_back(ReadKey());
  EXPECT_EQ(codes, (std::vector<uint8_t>{'a', 'b', 0, 0x48}));
  EXPECT_FALSE(CloseRequested());
}

TEST_F(Keyboard, APollingLoopUnwindsOnACloseFromATick) {
  static int ticksToClose;
  ticksToClose = 5;
  SetTickHandler([] {
    if (--ticksToClose == 0) RequestClose();
  });
  int rounds = 0;
  while (!KeyPressed() && ++rounds < kRoundLimit) {
  }
  ASSERT_LT(rounds, kRoundLimit);
  EXPECT_EQ(ReadKey(), kKeyEsc);
  // Polling let virtual time pass: five ticks' worth.
  EXPECT_EQ(MonotonicMs(), 275u);
}

TEST_F(Keyboard, AfterACloseEscIsWaitingAtOnceAndEveryHundredMilliseconds) {
  HeadlessAdvanceMs(1000);
  RequestClose();
  std::vector<uint64_t> escAt;
  const uint64_t start = MonotonicMs();
  while (MonotonicMs() - start < 1000) {
    if (!KeyPressed()) continue;
    EXPECT_EQ(ReadKey(), kKeyEsc);
    escAt.push_back(MonotonicMs() - start);
  }
  EXPECT_EQ(escAt, (std::vector<uint64_t>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
}

TEST_F(Keyboard, AWaitingReadReturnsEscAtOnceAfterAClose) {
  RequestClose();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ReadKey(), kKeyEsc);
  EXPECT_EQ(MonotonicMs(), 0u) << "no read waited";
}

TEST_F(Keyboard, ADiscardLoopEndsAfterTheKeysTypedAheadAndOneEsc) {
  HeadlessPushKeys("xyz");
  RequestClose();
  std::vector<uint8_t> discarded;
  int rounds = 0;
  while (KeyPressed() && ++rounds < kRoundLimit) discarded.push_back(ReadKey());
  ASSERT_LT(rounds, kRoundLimit);
  EXPECT_EQ(discarded, (std::vector<uint8_t>{'x', 'y', 'z', kKeyEsc}));
}

TEST_F(Keyboard, AWholeKeyPressAfterACloseIsOneEsc) {
  // Read one code, waiting, then take every code already waiting.
  RequestClose();
  std::vector<uint8_t> press = {ReadKey()};
  while (KeyPressed()) press.push_back(ReadKey());
  EXPECT_EQ(press, std::vector<uint8_t>{kKeyEsc});
}

TEST_F(Keyboard, AScriptThatRunsOutRequestsAClose) {
  HeadlessPushKeys("q");
  EXPECT_EQ(ReadKey(), 'q');
  EXPECT_FALSE(CloseRequested());
  EXPECT_EQ(ReadKey(), kKeyEsc);
  EXPECT_TRUE(CloseRequested());
}

TEST_F(Keyboard, TheIdleHookFeedsAWaitingRead) {
  int calls = 0;
  HeadlessSetIdleHook([&] {
    ++calls;
    if (calls == 1) HeadlessPushKeys("k");
  });
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_FALSE(CloseRequested());
  EXPECT_EQ(ReadKey(), kKeyEsc) << "the hook queued nothing the second time";
  EXPECT_EQ(calls, 2);
}

TEST_F(Keyboard, APollingLoopThatNeverSeesAKeyIsClosedInTheEnd) {
  int rounds = 0;
  while (!KeyPressed() && ++rounds < 10 * kRoundLimit) {
  }
  ASSERT_LT(rounds, 10 * kRoundLimit);
  EXPECT_TRUE(CloseRequested());
  EXPECT_EQ(MonotonicMs(), 3600u * 1000) << "an hour of virtual polling";
}

TEST_F(Keyboard, ATimedWaitEndsAtItsTimeOrAtTheFirstKey) {
  // Without a key the whole time passes; a key typed during the wait ends it
  // with no time passed, and the key stays waiting.
  EXPECT_FALSE(WaitForKeyFor(1500));
  EXPECT_EQ(MonotonicMs(), 1500u);
  EXPECT_FALSE(CloseRequested()) << "a timed wait is not a script that ran out";

  HeadlessSetIdleHook([] { HeadlessPushKeys("k"); });
  EXPECT_TRUE(WaitForKeyFor(1500));
  EXPECT_EQ(MonotonicMs(), 1500u);
  EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(Keyboard, TimedWaitsAfterACloseSeeAnEscEveryHundredMilliseconds) {
  RequestClose();
  std::vector<uint64_t> escAt;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(WaitForKeyFor(1000));
    escAt.push_back(MonotonicMs());
    EXPECT_EQ(ReadKey(), kKeyEsc);
  }
  EXPECT_EQ(escAt, (std::vector<uint64_t>{0, 100, 200}));
}

}  // namespace
