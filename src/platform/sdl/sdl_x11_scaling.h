// Scaling the screen in the X server instead of here. On X11, with the Render
// and shared-memory extensions, the screen is kept at its own size in a
// pixmap whose memory the program and the server share: a frame converts only
// the changed areas, at their own size, into that memory and asks the server
// to scale them into the window, nearest-neighbour, by the placement's whole
// factor. A cursor key whose preview shows another picture then converts a
// quarter of the pixels at x2, and the server reads a quarter of them, instead
// of a window-sized image being converted here and copied there.
//
// Where any of it is missing (another windowing system, a server over the
// network, a window of another depth, a factor the server's fixed-point
// transform cannot hit exactly) the window surface is used as before.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/screen_changes.h"
#include "platform/sdl/sdl_geometry.h"

// Starts for the window and a width x height screen, or starts again for a
// screen of another size; false (and stopped) when it cannot be had.
bool StartX11Scaling(SDL_Window* window, int width, int height);
// Frees what the server holds for it; over a lost connection only the
// program's side.
void StopX11Scaling(bool connectionLost);
// The window is gone: what is known of it is forgotten. The next window may
// carry the same X id (a new connection hands out the same ids), and it must
// still be asked about, not taken for the one that was seen whole.
void ForgetX11ScalingWindow();
bool X11ScalingActive();
// Takes a system event of the window: whether all of the window shows. False
// when it just stopped showing whole: a frame sent since may have copied
// rows from under another window, and the next one must be drawn whole.
bool X11WindowStillShowsWhole(const SDL_Event& event);
// The last word of the server: all of the window shows.
bool X11WindowShowsWhole();

// Whether a frame with the screen in `place` can go this way.
bool X11ScalingFits(const ScreenRect& place);

// Converts the areas of the indexed screen (all of it when `whole`) through
// `colours` (0x00RRGGBB) and has the server draw them scaled into `place` of
// an output of outputWidth x outputHeight window pixels; `whole` paints the
// rest black. Of the areas only the screen rows flagged in `rows` are
// converted and drawn (see ScreenChanges); all of them when it is empty.
// Sends the requests without waiting for them; a frame that comes before the
// server has read the shared memory for the last one waits for that first.
// The window rectangles drawn go into `sent`.
void PresentX11Scaled(const uint8_t* screen, const std::array<uint32_t, 256>& colours,
                      const ScreenRect& place, int outputWidth, int outputHeight, bool whole,
                      std::span<const ScreenArea> areas, std::span<const uint8_t> rows,
                      std::vector<SDL_Rect>& sent);
