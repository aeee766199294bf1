// SIGINT/SIGTERM handling while the window is open.
#include "platform/sdl/sdl_signals.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> closeSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

struct SignalState {
  bool installed = false;
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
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
  struct sigaction action {};
  action.sa_handler = &OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &s.previousInt);
  sigaction(SIGTERM, &action, &s.previousTerm);
  s.installed = true;
}

void RestoreCloseSignals() {
  SignalState& s = Signals();
  if (!s.installed) return;
  sigaction(SIGINT, &s.previousInt, nullptr);
  sigaction(SIGTERM, &s.previousTerm, nullptr);
  s.installed = false;
}

bool TakeCloseSignal() {
  return closeSignal.exchange(false);
}
