// What the window backend lets its own tests look at.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/sdl/sdl_present_choice.h"

// Presentations so far (to check that an unchanged screen is not shown again).
int SdlPresentCount();
// The window's size in screen coordinates; false when no window is open.
bool SdlWindowSize(int& width, int& height);
// Hidden because the program is closing.
bool SdlWindowHidden();
// Mapped on the screen (from the first presented frame on).
bool SdlWindowShown();
// The X11 id of the open window (0 when there is none or it is not X11).
unsigned long SdlX11WindowId();
// The present path the open window uses.
PresentPath SdlPresentPath();
// Called at every presentation with the indexed screen being shown.
using SdlFrameHook = std::function<void(const uint8_t* pixels, int width, int height)>;
void SdlSetFrameHook(SdlFrameHook hook);
