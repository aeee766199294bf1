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
// Sets _NET_WM_NAME and _NET_WM_ICON_NAME to `title` as UTF8_STRING.
void SetUtf8TitleOnX11(SDL_Window* window, const std::string& title);
