// Window mouse and drop events to the program's pointer events, in screen
// coordinates through the window's current scale and letterbox. Pure over the
// event and the sizes, so that synthetic events can drive it.
#pragma once

#include <SDL.h>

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
