// Window key events to the codes the BIOS keyboard gives: characters from text
// input, extended keys as 0 and their scan code. Pure, so that synthetic events
// can drive it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

// What one event means to the program.
struct SdlKeyCodes {
  std::array<uint8_t, SDL_TEXTINPUTEVENT_TEXT_SIZE> codes{};
  int count = 0;
  bool toggleFullscreen = false;  // Alt+Enter or F11: handled by the window
};

// A key press usually gives a key event and then a text event for the same
// press. When the key event already produced the codes (or was an Alt
// combination), the text that follows it is dropped, so the codes come once.
struct SdlKeyMapState {
  bool dropText = false;
};

SdlKeyCodes MapSdlKeyEvent(const SDL_Event& event, SdlKeyMapState& state);
