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
  bool leftAltLast = true;  // of the Alt keys, the left one was pressed last
};

SdlKeyCodes MapSdlKeyEvent(const SDL_Event& event, SdlKeyMapState& state);

// The modifiers held at a key press, as the window system reports them with
// the press, where SDL's own record of them cannot be trusted (see
// sdl_x11_desktop_events.h). The window system tells an Alt from the other
// only by the key: `leftAltLast` says the last Alt key pressed was the left one.
struct WindowKeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool numLock = false;
  bool capsLock = false;
};
uint16_t SdlModifiersOf(const WindowKeyModifiers& held, bool leftAltLast);
