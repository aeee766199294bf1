// The stop signals: a handler that only stores which arrived first.
#include "platform/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void Record(int signal) {
  int none = 0;
  arrived.compare_exchange_strong(none, signal);
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  // Calls under way go on: the signal is only looked at between files.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

StopSignal StopRequested() {
  switch (arrived.load()) {
    case SIGINT:
      return StopSignal::Interrupt;
    case SIGTERM:
      return StopSignal::Terminate;
    default:
      return StopSignal::None;
  }
}

int StopExitCode(StopSignal signal) {
  switch (signal) {
    case StopSignal::Interrupt:
      return 128 + SIGINT;
    case StopSignal::Terminate:
      return 128 + SIGTERM;
    case StopSignal::None:
      break;
  }
  return 0;
}
