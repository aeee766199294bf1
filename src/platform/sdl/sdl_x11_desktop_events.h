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
// The program uses none of these. Events of the window itself are untouched:
// the pointer over it still reaches SDL (its motion places the clicks).
#pragma once

#include <SDL.h>

// Takes back SDL's selection of those events on the root window of the
// window's X display. Does nothing elsewhere than on X11 (false then). Call
// once the window is made: SDL selects them when its video starts and again
// for each window it makes.
bool StopX11DesktopEvents(SDL_Window* window);
