/*
 * Swaps signal handlers in and out, matching saved actions to signals by position, so both calls
 * need the same list in the same order.
 */
#include "platform/caught_signals.h"

void CatchSignals(CaughtSignals& caught, std::span<const int> signals, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // The old action is queried before any is set, so an ignored signal stays untouched throughout;
  // signals past the fourth are skipped.
  for (size_t i = 0; i < signals.size() && i < kMaxCaughtSignals; ++i)
    caught.taken[i] = sigaction(signals[i], nullptr, &caught.previous[i]) == 0 &&
                      caught.previous[i].sa_handler != SIG_IGN &&
                      sigaction(signals[i], &action, nullptr) == 0;
}

void ReleaseSignals(CaughtSignals& caught, std::span<const int> signals) {
  for (size_t i = 0; i < signals.size() && i < kMaxCaughtSignals; ++i) {
    if (caught.taken[i]) sigaction(signals[i], &caught.previous[i], nullptr);
    // Cleared so that a second release restores nothing.
    caught.taken[i] = false;
  }
}
