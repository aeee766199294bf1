// Xlib is reached through the library SDL already loaded, as the window watch
// does, so the program needs no link to it of its own.
#include "platform/sdl/sdl_window_icon.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <vector>

namespace {

using InternAtomFn = Atom (*)(Display*, const char*, Bool);
using ChangePropertyFn = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*,
                                 int);
using FlushFn = int (*)(Display*);

constexpr Atom kCardinal = 6;  // XA_CARDINAL

// One icon of _NET_WM_ICON: width, height, then ARGB pixels, each in a long
// as Xlib wants 32-bit property items.
std::vector<long> NetWmIcon(const unsigned char* rgba, int size) {
  std::vector<long> data;
  data.reserve(2 + static_cast<size_t>(size) * size);
  data.push_back(size);
  data.push_back(size);
  for (int i = 0; i < size * size; ++i) {
    const unsigned char* p = rgba + 4 * i;
    data.push_back(static_cast<long>(static_cast<unsigned long>(p[3]) << 24 |
                                     static_cast<unsigned long>(p[0]) << 16 |
                                     static_cast<unsigned long>(p[1]) << 8 | p[2]));
  }
  return data;
}

void AddSmallIconOnX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!library) return;
  const auto internAtom = reinterpret_cast<InternAtomFn>(dlsym(library, "XInternAtom"));
  const auto changeProperty =
      reinterpret_cast<ChangePropertyFn>(dlsym(library, "XChangeProperty"));
  const auto flush = reinterpret_cast<FlushFn>(dlsym(library, "XFlush"));
  if (internAtom && changeProperty && flush) {
    Display* display = info.info.x11.display;
    const std::vector<long> icon = NetWmIcon(kWindowIconSmall, kWindowIconSmallSize);
    changeProperty(display, info.info.x11.window, internAtom(display, "_NET_WM_ICON", False),
                   kCardinal, 32, PropModeAppend,
                   reinterpret_cast<const unsigned char*>(icon.data()),
                   static_cast<int>(icon.size()));
    flush(display);
  }
  dlclose(library);
}

}  // namespace

void SetWindowIcon(SDL_Window* window) {
  // The table is never written; SDL only reads it for the copy it makes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIconLarge), kWindowIconLargeSize, kWindowIconLargeSize,
      32, kWindowIconLargeSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  AddSmallIconOnX11(window);
}
