// Time of day as the DOS clock gives it.
#pragma once

#include <cstdint>

struct TimeOfDay {
  uint8_t hours = 0;
  uint8_t minutes = 0;
  uint8_t seconds = 0;
  uint8_t hundredths = 0;
};

TimeOfDay GetTimeOfDay();
// Milliseconds on a monotonic clock (real for the window, virtual headless).
uint64_t MonotonicMs();
