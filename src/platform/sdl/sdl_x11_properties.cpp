#include "platform/sdl/sdl_x11_properties.h"

#include <SDL_syswm.h>

#include <string_view>
#include <vector>

#include "platform/sdl/sdl_window_icon.h"
#include "platform/sdl/sdl_x11_library.h"

namespace {

using InternAtomFn = Atom (*)(Display*, const char*, Bool);
using ChangePropertyFn = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
using FlushFn = int (*)(Display*);

constexpr Atom kCardinal = 6;  // XA_CARDINAL
constexpr Atom kString = 31;   // XA_STRING
constexpr Atom kWmName = 39;   // XA_WM_NAME

// The atom of `name`: the predefined ones without asking the server.
Atom AtomNamed(Display* display, InternAtomFn internAtom, std::string_view name) {
  if (name == "STRING") return kString;
  if (name == "WM_NAME") return kWmName;
  return internAtom(display, std::string(name).c_str(), False);
}

// Changes one property of the window's X11 window; nothing on another system
// (false). Without `flush` the request waits in Xlib's buffer for the next
// flush, which every event pump and frame makes.
bool ChangeProperty(SDL_Window* window, const char* name, const char* type, int format,
                    const void* data, int count, bool append, bool flush = true) {
  SDL_SysWMinfo info;
  if (!X11WindowInfo(window, info)) return false;
  static InternAtomFn internAtom = nullptr;
  static ChangePropertyFn changeProperty = nullptr;
  static FlushFn flushDisplay = nullptr;
  if (!internAtom && !(LoadXlibFunction("XInternAtom", internAtom) &&
                       LoadXlibFunction("XChangeProperty", changeProperty) &&
                       LoadXlibFunction("XFlush", flushDisplay))) {
    internAtom = nullptr;
    return false;
  }
  Display* display = info.info.x11.display;
  const Atom typeAtom = type ? AtomNamed(display, internAtom, type) : kCardinal;
  changeProperty(display, info.info.x11.window, AtomNamed(display, internAtom, name), typeAtom,
                 format, append ? PropModeAppend : PropModeReplace,
                 static_cast<const unsigned char*>(data), count);
  if (flush) flushDisplay(display);
  return true;
}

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

}  // namespace

void AddSmallIconOnX11(SDL_Window* window) {
  const std::vector<long> icon = NetWmIcon(kWindowIconSmall, kWindowIconSmallSize);
  ChangeProperty(window, "_NET_WM_ICON", nullptr, 32, icon.data(), static_cast<int>(icon.size()),
                 true);
}

bool SetTitleOnX11(SDL_Window* window, const std::string& latinTitle, const std::string& title) {
  if (!ChangeProperty(window, "WM_NAME", "STRING", 8, latinTitle.data(),
                      static_cast<int>(latinTitle.size()), false, false))
    return false;
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
    ChangeProperty(window, name, "UTF8_STRING", 8, title.data(), static_cast<int>(title.size()),
                   false, false);
  return true;
}
