// Files dropped on the window over X11 (XDND), read by the program itself.
// SDL 2.26 turns each line of the dropped text/uri-list into a path, but it
// refuses "file://localhost/..." (nothing happens), cuts a name at "%00"
// (another file than the one dropped), and takes a comment line for a path,
// reading the byte before the list. The program reads the list SDL asked for
// when the drop's data arrive, and SDL's own drop events are left unused.
#pragma once

#include <SDL.h>

#include <string>

// True when drops on `window` are read by the program (X11 with the Xlib
// functions at hand): SDL's SDL_DROPFILE events are then to be switched off
// (SDL_EventState), which also keeps SDL from copying a path it took from
// outside the list.
bool StartX11Drops(SDL_Window* window);

// For an SDL_SYSWMEVENT that brings the data of a drop on the window: the
// host path of its first entry (one drop is one thing to open), "" when that
// names no local file (a URI of another host or scheme, a broken one). False
// for any other event, and for a drop of no entry.
bool TakeX11Drop(const SDL_Event& event, std::string& path);
