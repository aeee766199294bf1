#include "platform/sdl/sdl_x11_user_time.h"

#include <SDL_syswm.h>

#include <cstdint>

#include "platform/sdl/sdl_x11_library.h"

namespace {

using ChangePropertyFn = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);

// Only the main thread talks to X (SDL's event pump writes the time), so the
// record needs no lock.
struct UserTimeWrites {
  Window window = 0;  // the window whose writes are thinned, 0 for none
  Atom atom = None;
  bool sent = false;  // a time of the window reached the server
  uint32_t lastSent = 0;
};

UserTimeWrites& Writes() {
  static UserTimeWrites writes;
  return writes;
}

ChangePropertyFn XlibChangeProperty() {
  static const auto fn = reinterpret_cast<ChangePropertyFn>(dlsym(RTLD_NEXT, "XChangeProperty"));
  return fn;
}

constexpr uint32_t kUserTimeStepMs = 1000;

}  // namespace

// Xlib's own function, as every caller in the process reaches it: the user
// time of the thinned window is let through once a second at most.
extern "C" __attribute__((visibility("default"))) int XChangeProperty(
    Display* display, Window window, Atom property, Atom type, int format, int mode,
    const unsigned char* data, int count) {
  UserTimeWrites& w = Writes();
  if (w.window != 0 && window == w.window && property == w.atom && format == 32 && count == 1 &&
      mode == PropModeReplace && data) {
    // X times are milliseconds that wrap at 32 bits.
    const auto time = static_cast<uint32_t>(*reinterpret_cast<const long*>(data));
    if (w.sent && time - w.lastSent < kUserTimeStepMs) return 1;
    w.sent = true;
    w.lastSent = time;
  }
  const ChangePropertyFn xlib = XlibChangeProperty();
  return xlib ? xlib(display, window, property, type, format, mode, data, count) : 0;
}

bool ThinX11UserTime(SDL_Window* window) {
  UserTimeWrites& w = Writes();
  w = UserTimeWrites{};
  SDL_SysWMinfo info;
  // The definition above must be the one the process finds (the program
  // exports it), and Xlib's the next.
  if (!X11WindowInfo(window, info) || !XlibChangeProperty() ||
      dlsym(RTLD_DEFAULT, "XChangeProperty") != reinterpret_cast<void*>(&XChangeProperty))
    return false;
  using InternAtomFn = Atom (*)(Display*, const char*, Bool);
  InternAtomFn internAtom = nullptr;
  if (!LoadXlibFunction("XInternAtom", internAtom)) return false;
  // SDL made the atom when its video started.
  const Atom atom = internAtom(info.info.x11.display, "_NET_WM_USER_TIME", True);
  if (atom == None) return false;
  w.atom = atom;
  w.window = info.info.x11.window;
  return true;
}
