// SDL writes _NET_WM_USER_TIME on the window at every key and button press:
// the time of the user's last action in it, which a window manager compares
// with the time a new window of another program was asked for, so that the
// new one does not take the focus from under the user's typing. Each write
// is a request the X server wakes for on its own, and a property change sent
// back to the program and to the window manager: about a tenth of what a
// cursor key costs both together.
//
// A time at most a second behind the last press serves that comparison as
// well (a window asked for within that second may take the focus, as one
// asked for just before the press may anyway), so a write reaches the server
// only when the time moved on by a second or more since the last one that
// did. SDL calls XChangeProperty through the dynamic linker, and the
// program's own definition of it (in the .cpp) comes first; every other
// property goes to Xlib's unchanged.
#pragma once

#include <SDL.h>

// Starts thinning the writes on `window` (and stops it for any window before;
// a null window only stops it). False elsewhere than on X11. An SDL built to load Xlib by itself reaches
// Xlib's definition directly: its writes then go on as before.
bool ThinX11UserTime(SDL_Window* window);
