// Answers to the dialogs of the file operations, given one key press each
// time the operation waits for a key, and checks of what the dialogs show.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/timer.h"
#include "ui/ui_fixture.h"

inline const std::string kEnter(kPressEnter), kEsc(kPressEsc), kRight(kPressRight);

enum Button { kYes = 1, kYesAll = 2, kSkip = 3, kSkipAll = 4, kCancel = 5 };

// The presses that choose button `number` (from 1) of a dialog and answer;
// `check` runs when the dialog first waits.
inline std::vector<WaitStep> Choose(int number, std::function<void()> check = nullptr) {
  std::vector<WaitStep> steps;
  for (int i = 1; i < number; ++i) steps.push_back({i == 1 ? check : nullptr, kRight});
  steps.push_back({number == 1 ? check : nullptr, kEnter});
  return steps;
}
inline std::vector<WaitStep> Then(std::vector<WaitStep> a, const std::vector<WaitStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A red "Error!" box showing `message` with its top at `top` is on the screen.
inline void ExpectErrorBox(const std::string& message, int top = -1) {
  if (top < 0) top = GetMaxY() / 3;
  const int w = std::max(8 * (static_cast<int>(message.size()) + 2) + 9, 111);
  const int x = (GetMaxX() - w) / 2;
  EXPECT_EQ(GetPixel(x + 5, top + 24), 4) << message;
  ExpectText(GetMaxX() / 2 - 4 * static_cast<int>(message.size()), top + 15, message, 14, 4);
}
// The step that finds the error box and closes it.
inline WaitStep ErrorBoxStep(const std::string& message, int top = -1) {
  return {[message, top] { ExpectErrorBox(message, top); }, kEnter};
}

// Makes the window close at the program's next empty poll for a key: the next
// timer tick is moved to one millisecond ahead and requests the close.
inline void CloseAtNextPoll() {
  static bool armed;
  armed = true;
  SetTickHandler([] {
    if (!armed) return;
    armed = false;
    RequestClose();
  });
  const uint64_t now = MonotonicMs();
  auto at = [](uint64_t n) { return (n * 65536000 + 1193181) / 1193182; };
  uint64_t tick = now * 1193182 / 65536000;
  while (at(tick) <= now) ++tick;
  HeadlessAdvanceMs(at(tick) - 1 - now);
}
