// The stop signals: a handler that only stores which arrived first.
#include "platform/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

struct sigaction before[2];
bool caught = false;

void Record(int signal) {
  int none = 0;
  arrived.compare_exchange_strong(none, signal);
}

}  // namespace

void CatchStopSignals() {
  arrived = 0;
  struct sigaction action {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  // Calls under way go on: the signal is only looked at between files.
  action.sa_flags = SA_RESTART;
  if (caught) return;
  sigaction(SIGINT, &action, &before[0]);
  sigaction(SIGTERM, &action, &before[1]);
  caught = true;
}

void ReleaseStopSignals() {
  if (!caught) return;
  sigaction(SIGINT, &before[0], nullptr);
  sigaction(SIGTERM, &before[1], nullptr);
  caught = false;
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
