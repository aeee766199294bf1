// Properties of the window that SDL does not set as the desktop reads them:
// SDL sets one icon size only, and sets _NET_WM_NAME through Xlib's locale
// conversion, which fails in the C locale the program runs in, leaving the
// first title there. Xlib is reached through the library SDL already loaded,
// as the window watch does, so the program needs no link to it of its own.
#pragma once

#include <SDL.h>

#include <string>

// Adds the small icon to _NET_WM_ICON after the large one SDL set.
void AddSmallIconOnX11(SDL_Window* window);
// Sets the window's title: WM_NAME to `latinTitle` (its text in the C
// locale, as SDL sets it) as STRING, _NET_WM_NAME and _NET_WM_ICON_NAME to
// `title` as UTF8_STRING. The requests go with Xlib's next flush. False when
// the window is not on X11.
bool SetTitleOnX11(SDL_Window* window, const std::string& latinTitle, const std::string& title);
