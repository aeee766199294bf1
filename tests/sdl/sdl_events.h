// Window events the in-process window tests push, as SDL delivers them.
#pragma once

#include <SDL.h>

// Esc pressed in the window; it ends a wait without any help from the
// backend's own wake-up.
inline void PressEsc() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_ESCAPE;
  event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&event);
}
