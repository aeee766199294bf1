// What the window backend lets its own tests look at.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/palette.h"
#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_present_choice.h"

// Presentations so far (to check that an unchanged screen is not shown again);
// a palette change that no pixel shows sends nothing and is none.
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
// The last frame was scaled by the X server rather than by the program.
bool SdlServerScales();
// The X server copies a window row onto the rows below it for a screen row
// that changed alone, instead of scaling it into each (the whole window shows).
bool SdlServerCopiesRows();
// The rectangles the last presentation converted and sent, in drawable pixels
// of the window surface (or, on the renderer path, of its texture).
std::vector<ScreenRect> SdlLastSentRects();
// The palette the last presentation showed.
const PaletteBytes& SdlShownPalette();
// Called after every presentation was sent, with the indexed screen it shows.
using SdlFrameHook = std::function<void(const uint8_t* pixels, int width, int height)>;
void SdlSetFrameHook(SdlFrameHook hook);
