// Placeholder for the SDL2 window backend.
#include <SDL.h>

#include "platform/backend.h"

bool BackendOpen(int, int, std::string& message) {
  message = "no window backend yet";
  return false;
}
void BackendResize(int, int) {}
void BackendClose() {}
void BackendPresent() {}
void BackendPumpEvents(bool) {}
void BackendIdle() {}
void BackendWake() {}
void BackendStartTicks() {}
void BackendStopTicks() {}
uint64_t BackendMonotonicMs() { return SDL_GetTicks64(); }
void BackendTimeOfDay(uint8_t& h, uint8_t& m, uint8_t& s, uint8_t& c) { h = m = s = c = 0; }
void MarkScreenDirty() {}
void MarkPaletteDirty() {}
