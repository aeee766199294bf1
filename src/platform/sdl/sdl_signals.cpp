// Close signals while the window is open.
#include "platform/sdl/sdl_signals.h"

#include <atomic>

#include "platform/caught_signals.h"

namespace {

std::atomic<bool> closeSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// SIGINT, SIGTERM, and SIGHUP (the terminal the program was started from
// closed, or the session ends): each a close request.
constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct SignalState {
  bool installed = false;
  CaughtSignals caught;
};

SignalState& Signals() {
  static SignalState state;
  return state;
}

void OnCloseSignal(int) {
  closeSignal.store(true);
}

}  // namespace

void InstallCloseSignals() {
  SignalState& s = Signals();
  if (s.installed) return;
  CatchSignals(s.caught, kCloseSignals, &OnCloseSignal);
  s.installed = true;
}

void RestoreCloseSignals() {
  SignalState& s = Signals();
  if (!s.installed) return;
  ReleaseSignals(s.caught, kCloseSignals);
  s.installed = false;
}

bool TakeCloseSignal() {
  return closeSignal.exchange(false);
}
