// Signals turned over to a handler of the program's, each unless the process
// was started with it ignored: nohup's hang-up and the Ctrl-C a shell keeps
// from a job it runs in the background stay ignored, as users rely on.
#pragma once

#include <signal.h>

#include <span>

constexpr int kMaxCaughtSignals = 4;

struct CaughtSignals {
  struct sigaction previous[kMaxCaughtSignals] {};
  bool taken[kMaxCaughtSignals] = {};
};

// Sets `handler` (restarting interrupted calls) for each of `signals` that is
// not ignored now, keeping what was there for ReleaseSignals.
void CatchSignals(CaughtSignals& caught, std::span<const int> signals, void (*handler)(int));
// Puts back what CatchSignals found for the signals it took.
void ReleaseSignals(CaughtSignals& caught, std::span<const int> signals);
