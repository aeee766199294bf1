// The key queue between the backends and the program, and the close request
// that makes every key loop of the program unwind.
#include "platform/keyboard.h"

#include <algorithm>
#include <atomic>
#include <deque>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/pointer.h"

namespace {

constexpr uint64_t kCloseEscIntervalMs = 100;

struct KeyboardState {
  std::deque<uint8_t> queue;
  std::atomic<bool> closeRequested{false};
  bool closeEscGiven = false;
  uint64_t lastCloseEscMs = 0;
};

KeyboardState& Keyboard() {
  static KeyboardState state;
  return state;
}

// After a close request an Esc is waiting at once and then every 100 ms, so a
// loop that discards typed-ahead keys still ends.
bool CloseEscDue() {
  KeyboardState& k = Keyboard();
  if (!k.closeRequested) return false;
  return !k.closeEscGiven || MonotonicMs() - k.lastCloseEscMs >= kCloseEscIntervalMs;
}

uint8_t GiveCloseEsc() {
  KeyboardState& k = Keyboard();
  k.closeEscGiven = true;
  k.lastCloseEscMs = MonotonicMs();
  return kKeyEsc;
}

// Whether a code is waiting, for the calls that end as soon as none is: no
// polling loop, so the window gives no time away when none is.
bool KeyWaitingNow() {
  BackendPumpEvents(false);
  if (!Keyboard().queue.empty() || CloseEscDue()) return true;
  BackendIdle(false);
  return false;
}

}  // namespace

bool KeyPressed() {
  KeyboardState& k = Keyboard();
  BackendPumpEvents(false);
  if (!k.queue.empty() || CloseEscDue()) return true;
  BackendIdle(true);
  return false;
}

uint8_t ReadKey() {
  KeyboardState& k = Keyboard();
  BackendPumpEvents(false);
  while (k.queue.empty()) {
    if (k.closeRequested) return GiveCloseEsc();
    // A reader of keys has no use for the mouse; its events would only end
    // the wait again and again.
    DiscardPointerEvents();
    BackendPumpEvents(true);
  }
  uint8_t code = k.queue.front();
  k.queue.pop_front();
  return code;
}

bool WaitForKeyFor(uint32_t ms) {
  KeyboardState& k = Keyboard();
  const uint64_t deadline = MonotonicMs() + ms;
  for (;;) {
    BackendPumpEvents(false);
    if (!k.queue.empty() || CloseEscDue()) return true;
    uint64_t until = deadline;
    // After a close the next Esc falls due on its own time, not on an event.
    if (k.closeRequested) until = std::min(until, k.lastCloseEscMs + kCloseEscIntervalMs);
    const uint64_t now = MonotonicMs();
    if (now >= deadline) return false;
    if (now < until) BackendWaitEvents(until - now);
  }
}

std::string& KeyString() {
  static std::string keys;
  return keys;
}

void ReadKeyPress() {
  std::string& keys = KeyString();
  keys.assign(1, static_cast<char>(ReadKey()));
  while (KeyWaitingNow()) {
    char code = static_cast<char>(ReadKey());
    if (keys.size() < kKeyStringCapacity) keys += code;
  }
}

void DiscardWaitingKeys() {
  while (KeyWaitingNow()) ReadKey();
}

// The same as reading while KeyPressed is true, with no presentation and no
// idle pause: the queue is emptied, and a close request's due Esc is taken.
void DiscardKeysWhileDrawing() {
  BackendTakeEvents();
  Keyboard().queue.clear();
  if (CloseEscDue()) GiveCloseEsc();
}

void RequestClose() {
  Keyboard().closeRequested = true;
  BackendWake();
}

bool CloseRequested() { return Keyboard().closeRequested; }

void PushKeyCode(uint8_t code) { Keyboard().queue.push_back(code); }

void ClearKeyQueue() { Keyboard().queue.clear(); }

bool KeyQueueEmpty() { return Keyboard().queue.empty(); }

void ResetCloseRequest() {
  KeyboardState& k = Keyboard();
  k.closeRequested = false;
  k.closeEscGiven = false;
  k.lastCloseEscMs = 0;
}
