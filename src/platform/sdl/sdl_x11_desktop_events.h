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
//
// Nor for a key's release: the keyboard gives codes for presses alone, and
// the release woke the program a second time for every key. SDL keeps its
// modifier state from the presses and releases of the modifier keys; without
// the releases that state would keep a modifier once pressed, so the
// modifiers of each press are taken from the X event itself, which carries
// the state of the keyboard as the press found it.
#pragma once

#include <SDL.h>

#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_pointer.h"

// Takes back SDL's selection of those events on the root window of the
// window's X display. Does nothing elsewhere than on X11 (false then). Call
// once the window is made: SDL selects them when its video starts and again
// for each window it makes.
bool StopX11DesktopEvents(SDL_Window* window);

// Takes back the selection of pointer motion (core motion and XInput 2
// motion; its touch events stay) and of key releases on the window. False
// elsewhere than on X11, and when the window's selection could not be read.
bool StopX11MotionAndKeyReleases(SDL_Window* window);

// The button press an SDL_SYSWMEVENT carries, when it is an X ButtonPress on
// the window given to StopX11MotionAndKeyReleases; SDL sends it just before
// the mouse button or wheel event it makes of that press.
bool X11ButtonPressOf(const SDL_Event& event, WindowButtonPress& press);

// The modifiers an SDL_SYSWMEVENT's X KeyPress on that window was made with;
// SDL sends it just before the key event it makes of that press. False for
// any other event, and when the window's key releases are still selected
// (SDL's own modifier state is then right).
bool X11KeyPressOf(const SDL_Event& event, WindowKeyModifiers& modifiers);
