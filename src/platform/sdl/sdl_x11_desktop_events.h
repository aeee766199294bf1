// What happens elsewhere on the desktop is no business of the program's, but
// SDL asks the X server to tell it of two kinds of it, and each event wakes
// the program (about a tenth of a millisecond of CPU each):
// - the raw pointer events of every device (XInput 2 raw motion, buttons and
//   touches on the root window), which SDL reads for relative mouse mode and
//   SDL_GetGlobalMouseState alone: every move of the mouse over any other
//   window, a few percent of a core while the user works elsewhere;
// - every property change on the root window, which SDL reads for a new
//   colour profile alone: a window manager changes three of them whenever
//   another window takes the focus.
// The program uses none of these.
//
// Nor has it any use for the pointer's motion over its own window (it shows
// no hover and drags nothing): SDL selects that too, and a mouse reports a
// move 125 to 1000 times a second. SDL places a click where the last motion
// left the pointer; without the motion, the program takes the place and time
// of each press from the X event itself.
#pragma once

#include <SDL.h>

#include "platform/sdl/sdl_pointer.h"

// Takes back SDL's selection of those events on the root window of the
// window's X display. Does nothing elsewhere than on X11 (false then). Call
// once the window is made: SDL selects them when its video starts and again
// for each window it makes.
bool StopX11DesktopEvents(SDL_Window* window);

// Takes back the selection of pointer motion on the window (core motion and
// XInput 2 motion; its touch events stay). False elsewhere than on X11, and
// when the window's selection could not be read.
bool StopX11PointerMotion(SDL_Window* window);

// The button press an SDL_SYSWMEVENT carries, when it is an X ButtonPress on
// the window given to StopX11PointerMotion; SDL sends it just before the
// mouse button or wheel event it makes of that press.
bool X11ButtonPressOf(const SDL_Event& event, WindowButtonPress& press);
