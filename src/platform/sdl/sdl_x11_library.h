// Xlib and its extension libraries, reached by name at run time: the program
// has no link to them of its own, so it runs where they are missing (another
// windowing system), and on X11 it uses the very libraries SDL loaded.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

// The window system's side of an SDL window (SDL_GetWindowWMInfo); false
// elsewhere than on X11.
bool X11WindowInfo(SDL_Window* window, SDL_SysWMinfo& info);

// The X event an SDL_SYSWMEVENT brings; null for any other event, and for one
// of another window system.
const XEvent* X11EventOf(const SDL_Event& event);

// The library with that file name, opened once and kept for the life of the
// program; null when it cannot be had.
void* X11Library(const char* soname);

// `fn` set to the function `name` of `library`; false (and null) when either
// is missing.
template <typename Fn>
bool LoadX11Function(void* library, const char* name, Fn& fn) {
  fn = library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
  return fn != nullptr;
}

// The same from Xlib itself.
template <typename Fn>
bool LoadXlibFunction(const char* name, Fn& fn) {
  return LoadX11Function(X11Library("libX11.so.6"), name, fn);
}
