#include "platform/sdl/sdl_window_icon.h"

#include "platform/sdl/sdl_x11_properties.h"

void SetWindowIcon(SDL_Window* window) {
  // The table is never written; SDL only reads it for the copy it makes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIconLarge), kWindowIconLargeSize, kWindowIconLargeSize, 32,
      kWindowIconLargeSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  AddSmallIconOnX11(window);
}
