// The stop signals: a handler that only stores which arrived first.
#include "platform/stop_signals.h"

#include <atomic>

#include "platform/caught_signals.h"

namespace {

std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

CaughtSignals caughtSignals;
bool caught = false;

void Record(int signal) {
  int none = 0;
  arrived.compare_exchange_strong(none, signal);
}

}  // namespace

void CatchStopSignals() {
  arrived = 0;
  if (caught) return;
  // Calls under way go on (SA_RESTART): the signal is only looked at between
  // files.
  CatchSignals(caughtSignals, kStopSignals, Record);
  caught = true;
}

void ReleaseStopSignals() {
  if (!caught) return;
  ReleaseSignals(caughtSignals, kStopSignals);
  caught = false;
}

StopSignal StopRequested() {
  switch (arrived.load()) {
    case SIGINT:
      return StopSignal::Interrupt;
    case SIGTERM:
      return StopSignal::Terminate;
    case SIGHUP:
      return StopSignal::HangUp;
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
    case StopSignal::HangUp:
      return 128 + SIGHUP;
    case StopSignal::None:
      break;
  }
  return 0;
}
