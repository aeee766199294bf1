// Xlib and libXi are reached by name at run time (sdl_x11_library.h), as SDL
// reaches them.
#include "platform/sdl/sdl_x11_desktop_events.h"

#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

#include "platform/sdl/sdl_x11_library.h"

bool StopX11DesktopEvents(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  using RootFn = Window (*)(Display*);
  using SelectInputFn = int (*)(Display*, Window, long);
  using SelectEventsFn = int (*)(Display*, Window, XIEventMask*, int);
  RootFn rootOf = nullptr;
  SelectInputFn selectInput = nullptr;
  if (!LoadXlibFunction("XDefaultRootWindow", rootOf) ||
      !LoadXlibFunction("XSelectInput", selectInput))
    return false;
  Display* display = info.info.x11.display;
  const Window root = rootOf(display);
  selectInput(display, root, NoEventMask);
  // A mask of no events replaces this client's selection for the master
  // devices; SDL's other one on the root (devices coming and going, selected
  // for every device) stays. libXi sends nothing to a server without the
  // extension, and without libXi SDL had none to select.
  SelectEventsFn selectEvents = nullptr;
  if (!LoadX11Function(X11Library("libXi.so.6"), "XISelectEvents", selectEvents)) return true;
  unsigned char noEvents[XIMaskLen(XI_LASTEVENT)] = {};
  XIEventMask none{};
  none.deviceid = XIAllMasterDevices;
  none.mask_len = sizeof noEvents;
  none.mask = noEvents;
  selectEvents(display, root, &none, 1);
  return true;
}
