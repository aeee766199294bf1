// The program's icon on its window (_NET_WM_ICON), so that task bars and
// window switchers show it. The pixels are drawn at build time by the same
// generator as the desktop icons.
#pragma once

#include <SDL.h>

// RGBA rows, kWindowIcon*Size squared pixels each.
extern const int kWindowIconLargeSize;
extern const int kWindowIconSmallSize;
extern const unsigned char kWindowIconLarge[];
extern const unsigned char kWindowIconSmall[];

// Sets the large icon through SDL and, on X11, adds the small one to the
// same property, so a panel picks the size it shows without scaling.
void SetWindowIcon(SDL_Window* window);
