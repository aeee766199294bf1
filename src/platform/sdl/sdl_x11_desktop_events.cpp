// Xlib and libXi are reached by name at run time (sdl_x11_library.h), as SDL
// reaches them.
#include "platform/sdl/sdl_x11_desktop_events.h"

#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include "platform/sdl/sdl_x11_library.h"

namespace {

using SelectInputFn = int (*)(Display*, Window, long);

// The window whose presses X11ButtonPressOf and X11KeyPressOf take, and
// what the key presses' state means there.
struct PressWindowRecord {
  Window window = 0;
  bool keyReleasesStopped = false;
  unsigned numLockMask = Mod2Mask;
};

PressWindowRecord& PressWindow() {
  static PressWindowRecord record;
  return record;
}

// The modifier bit that Num Lock sets, as the server's modifier map has it
// (Mod2 on nearly every keyboard, and so where the map cannot be read).
unsigned NumLockMask(Display* display) {
  using MapFn = XModifierKeymap* (*)(Display*);
  using FreeMapFn = int (*)(XModifierKeymap*);
  using KeycodeFn = KeyCode (*)(Display*, KeySym);
  MapFn getMap = nullptr;
  FreeMapFn freeMap = nullptr;
  KeycodeFn keycodeOf = nullptr;
  if (!LoadXlibFunction("XGetModifierMapping", getMap) ||
      !LoadXlibFunction("XFreeModifiermap", freeMap) ||
      !LoadXlibFunction("XKeysymToKeycode", keycodeOf))
    return Mod2Mask;
  const KeyCode numLock = keycodeOf(display, XK_Num_Lock);
  XModifierKeymap* map = getMap(display);
  if (!map) return Mod2Mask;
  unsigned mask = Mod2Mask;
  for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier)
    for (int k = 0; k < map->max_keypermod; ++k)
      if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) {
        mask = 1u << modifier;
        modifier = 8;
        break;
      }
  freeMap(map);
  return mask;
}


}  // namespace

bool StopX11DesktopEvents(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11WindowInfo(window, info)) return false;
  using RootFn = Window (*)(Display*);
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

bool StopX11MotionAndKeyReleases(SDL_Window* window) {
  PressWindow() = PressWindowRecord{};
  SDL_SysWMinfo info;
  if (!X11WindowInfo(window, info)) return false;
  using AttributesFn = Status (*)(Display*, Window, XWindowAttributes*);
  AttributesFn attributesOf = nullptr;
  SelectInputFn selectInput = nullptr;
  if (!LoadXlibFunction("XGetWindowAttributes", attributesOf) ||
      !LoadXlibFunction("XSelectInput", selectInput))
    return false;
  Display* display = info.info.x11.display;
  const Window x11Window = info.info.x11.window;
  XWindowAttributes attributes{};
  if (!attributesOf(display, x11Window, &attributes)) return false;
  PressWindow() = PressWindowRecord{x11Window, true, NumLockMask(display)};
  constexpr long kUnused = PointerMotionMask | PointerMotionHintMask | ButtonMotionMask |
                           Button1MotionMask | Button2MotionMask | Button3MotionMask |
                           Button4MotionMask | Button5MotionMask | KeyReleaseMask;
  selectInput(display, x11Window, attributes.your_event_mask & ~kUnused);
  // SDL selects XInput 2 motion with the touch events where the server has
  // touch (and then the core motion is not sent): that one goes as well.
  using SelectedFn = XIEventMask* (*)(Display*, Window, int*);
  using SelectEventsFn = int (*)(Display*, Window, XIEventMask*, int);
  using FreeFn = int (*)(void*);
  void* xi = X11Library("libXi.so.6");
  SelectedFn selected = nullptr;
  SelectEventsFn selectEvents = nullptr;
  FreeFn freeData = nullptr;
  if (!LoadX11Function(xi, "XIGetSelectedEvents", selected) ||
      !LoadX11Function(xi, "XISelectEvents", selectEvents) || !LoadXlibFunction("XFree", freeData))
    return true;
  int count = 0;
  XIEventMask* masks = selected(display, x11Window, &count);
  if (!masks) return true;
  bool changed = false;
  for (int i = 0; i < count; ++i)
    if (masks[i].mask_len > XI_Motion >> 3 && XIMaskIsSet(masks[i].mask, XI_Motion)) {
      XIClearMask(masks[i].mask, XI_Motion);
      changed = true;
    }
  if (changed) selectEvents(display, x11Window, masks, count);
  freeData(masks);
  return true;
}

bool X11ButtonPressOf(const SDL_Event& event, WindowButtonPress& press) {
  const XEvent* event11 = X11EventOf(event);
  if (!event11) return false;
  const XEvent& x = *event11;
  const Window window = PressWindow().window;
  if (x.type != ButtonPress || x.xbutton.window != window || window == 0) return false;
  press = WindowButtonPress{};
  const unsigned button = x.xbutton.button;
  // X numbers the wheel's four directions 4 to 7 and the side buttons from 8,
  // SDL those from SDL_BUTTON_X1 (4) on.
  press.wheel = button >= 4 && button <= 7;
  press.button = press.wheel ? 0 : button >= 8 ? static_cast<int>(button) - 8 + SDL_BUTTON_X1
                                               : static_cast<int>(button);
  press.x = x.xbutton.x;
  press.y = x.xbutton.y;
  press.timeMs = static_cast<uint32_t>(x.xbutton.time);
  return true;
}

bool X11KeyPressOf(const SDL_Event& event, WindowKeyModifiers& modifiers) {
  const XEvent* event11 = X11EventOf(event);
  const PressWindowRecord& record = PressWindow();
  if (!event11 || !record.keyReleasesStopped) return false;
  const XKeyEvent& key = event11->xkey;
  if (event11->type != KeyPress || key.window != record.window || record.window == 0)
    return false;
  // Mod1 is Alt on every keyboard map X comes with (AltGr is another bit).
  modifiers = WindowKeyModifiers{(key.state & ShiftMask) != 0, (key.state & ControlMask) != 0,
                                 (key.state & Mod1Mask) != 0, (key.state & record.numLockMask) != 0,
                                 (key.state & LockMask) != 0};
  return true;
}
