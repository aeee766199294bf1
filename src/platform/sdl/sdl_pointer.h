// Window mouse and drop events to the program's pointer events, in screen
// coordinates through the window's current scale and letterbox. Pure over the
// event and the sizes, so that synthetic events can drive it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/pointer.h"

// The sizes that place the screen in the window.
struct SdlWindowSizes {
  int windowWidth = 0;  // in window coordinates (what mouse events use)
  int windowHeight = 0;
  int pixelWidth = 0;  // in drawable pixels (what the screen is scaled into)
  int pixelHeight = 0;
  int screenWidth = 0;  // the mode's resolution
  int screenHeight = 0;
};

// The screen pixel under window point (wx, wy); false in the black around the
// screen or outside the window.
bool WindowPointToScreen(const SdlWindowSizes& sizes, int wx, int wy, int& x, int& y);

// False for events that are no pointer event of the program (a middle
// button, a release, a motion, a click on the black border). A wheel event
// has no place of its own: (mouseX, mouseY) is where the pointer is.
bool MapSdlPointerEvent(const SDL_Event& event, const SdlWindowSizes& sizes, int mouseX,
                        int mouseY, PointerEvent& out);

// A button press as the window system reported it: where (window
// coordinates) and when (the system's milliseconds) it happened.
struct WindowButtonPress {
  int button = 0;      // SDL's numbering; 0 for a step of the wheel
  bool wheel = false;  // a step of the wheel, which SDL sends as SDL_MOUSEWHEEL
  int x = 0;
  int y = 0;
  uint32_t timeMs = 0;
};

// The last press of each button, to tell a double click from two clicks.
struct ClickState {
  uint32_t lastMs = 0;
  int lastX = 0;
  int lastY = 0;
  int count = 0;
};
using ClickStates = std::array<ClickState, 8>;

// SDL's rule for a double click: the same button again within this time and
// this distance (SDL_HINT_MOUSE_DOUBLE_CLICK_TIME and _RADIUS, when set).
struct DoubleClickRule {
  uint32_t withinMs = 500;
  int radius = 32;
};
DoubleClickRule SdlDoubleClickRule();

// Gives an SDL mouse button or wheel event the place of the press it came
// from, and a button its click count by that press's place and time, as SDL
// would count them had it known the place. SDL places a press where the last
// motion event left the pointer; the window takes no motion events (they
// would wake the program at every move over it), so that place is stale.
// False, and nothing changed, when the press is not the event's. A wheel
// event carries no place: (mouseX, mouseY) get it.
bool PlaceByWindowPress(SDL_Event& event, const WindowButtonPress& press, ClickStates& clicks,
                        const DoubleClickRule& rule, int& mouseX, int& mouseY);
