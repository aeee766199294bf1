// Clock services, taken from the linked backend (real time for the window,
// virtual time headless).
#include "platform/clock.h"

#include "platform/backend.h"

TimeOfDay GetTimeOfDay() {
  TimeOfDay t;
  BackendTimeOfDay(t.hours, t.minutes, t.seconds, t.hundredths);
  return t;
}

uint64_t MonotonicMs() { return BackendMonotonicMs(); }
