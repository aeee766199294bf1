// Xlib's error handlers are reached by name at run time (sdl_x11_library.h).
#include "platform/sdl/sdl_x11_watch.h"

#include <SDL_syswm.h>
#include <setjmp.h>

#include <atomic>

#include "platform/keyboard.h"
#include "platform/sdl/sdl_x11_library.h"

namespace {

using SetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
using SetIOErrorExitHandlerFn = void (*)(Display*, XIOErrorExitHandler, void*);
using SetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);
using SyncFn = int (*)(Display*, Bool);

struct X11Watch {
  bool installed = false;  // our error handler is in place
  bool active = false;     // a window is watched
  Display* display = nullptr;
  Window window = 0;
  SDL_Window* sdlWindow = nullptr;
  std::atomic<bool> lost{false};
  std::atomic<bool> connectionLost{false};
  SetErrorHandlerFn setErrorHandler = nullptr;
  SetIOErrorHandlerFn setIOErrorHandler = nullptr;
  SetIOErrorExitHandlerFn setExitHandler = nullptr;
  SyncFn sync = nullptr;
  XErrorHandler previousError = nullptr;
  XIOErrorHandler previousIOError = nullptr;
  unsigned long resource = 0;  // see WatchX11Resource
  // Inside CallUntilConnectionLost, on that thread.
  bool guarded = false;
  SDL_threadID guardThread = 0;
  sigjmp_buf guard;
  bool trapping = false;
  int trapped = 0;
};

X11Watch& Watch() {
  static X11Watch watch;
  return watch;
}

constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;

void WindowLost() {
  X11Watch& w = Watch();
  if (!w.lost.exchange(true)) RequestClose();
}

// Errors about the window once someone else destroyed it are expected (SDL
// still draws into it and finally destroys it); everything else goes on to
// the handler that was there before.
int OnXError(Display* display, XErrorEvent* error) {
  X11Watch& w = Watch();
  if (w.trapping) {
    ++w.trapped;
    return 0;
  }
  if (w.active && w.resource != 0 && error->resourceid == w.resource) {
    WindowLost();
    return 0;
  }
  // SDL talks to the server over a second connection too (to wake itself up
  // by an event sent to the window), so the window is known by its id alone.
  if (w.active && error->resourceid == w.window) {
    if (error->error_code == kBadWindow || error->error_code == kBadDrawable) WindowLost();
    if (w.lost) return 0;
  }
  return w.previousError ? w.previousError(display, error) : 0;
}

// The connection is gone (the client was killed from outside, the server
// ended): Xlib would exit with 1. Returning lets the program unwind instead;
// Xlib does nothing more on a connection in this state, except that its wait
// for an event would go round for ever: a call guarded for that is left by a
// jump back to where it was made.
void OnXConnectionLost(Display*, void*) {
  X11Watch& w = Watch();
  w.connectionLost = true;
  WindowLost();
  // Only C code (SDL, Xlib) lies between here and the guarded call.
  if (w.guarded && SDL_ThreadID() == w.guardThread) {
    w.guarded = false;
    siglongjmp(w.guard, 1);
  }
}

int QuietIOError(Display*) {
  return 0;
}

}  // namespace

// The error handler goes in before SDL starts its video: SDL keeps the
// handler it found and puts it back before closing its connections, whose
// last errors (from a wake-up sent to the destroyed window) arrive only then.
void PrepareX11Watch() {
  X11Watch& w = Watch();
  if (w.installed) return;
  w.lost = false;
  w.connectionLost = false;
  LoadXlibFunction("XSetIOErrorHandler", w.setIOErrorHandler);
  LoadXlibFunction("XSetIOErrorExitHandler", w.setExitHandler);
  LoadXlibFunction("XSync", w.sync);
  if (!LoadXlibFunction("XSetErrorHandler", w.setErrorHandler)) return;
  w.previousError = w.setErrorHandler(&OnXError);
  w.installed = true;
}

void WatchX11Window(SDL_Window* window) {
  X11Watch& w = Watch();
  SDL_SysWMinfo info;
  if (!w.installed || !X11WindowInfo(window, info)) return;
  w.display = info.info.x11.display;
  w.window = info.info.x11.window;
  w.sdlWindow = window;
  // Only Xlib versions that let the program live on after losing the
  // connection get the handlers for it.
  if (w.setExitHandler && w.setIOErrorHandler) {
    w.setExitHandler(w.display, &OnXConnectionLost, nullptr);
    w.previousIOError = w.setIOErrorHandler(&QuietIOError);
  }
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  w.active = true;
}

void SettleX11Errors() {
  X11Watch& w = Watch();
  if (w.active && w.sync && !w.connectionLost) w.sync(w.display, False);
}

void StopWatchingX11() {
  X11Watch& w = Watch();
  if (!w.installed) return;
  // SDL puts back the handler it found (ours) when it shuts down; only ours
  // is replaced by the one that was there before it.
  const XErrorHandler current = w.setErrorHandler(w.previousError);
  if (current != &OnXError) w.setErrorHandler(current);
  if (w.previousIOError) {
    const XIOErrorHandler currentIO = w.setIOErrorHandler(w.previousIOError);
    if (currentIO != &QuietIOError) w.setIOErrorHandler(currentIO);
  }
  if (w.active) SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  w.installed = false;
  w.active = false;
  w.display = nullptr;
  w.window = 0;
  w.sdlWindow = nullptr;
  w.previousError = nullptr;
  w.previousIOError = nullptr;
  w.resource = 0;
}

void WatchX11Resource(unsigned long id) {
  Watch().resource = id;
}

void BeginX11ErrorTrap() {
  X11Watch& w = Watch();
  if (!w.active || !w.sync) return;
  w.trapping = true;
  w.trapped = 0;
}

bool EndX11ErrorTrap() {
  X11Watch& w = Watch();
  if (!w.active || !w.trapping) return false;
  if (!w.connectionLost) w.sync(w.display, False);
  w.trapping = false;
  return w.trapped == 0 && !w.connectionLost;
}

bool X11WindowDestroyedBy(const SDL_Event& event) {
  X11Watch& w = Watch();
  const XEvent* event11 = X11EventOf(event);
  if (!w.active || !event11) return false;
  const XEvent& x = *event11;
  if (x.type != DestroyNotify || x.xdestroywindow.window != w.window) return false;
  // SDL itself replaces a window in some cases; then the new one is watched.
  SDL_SysWMinfo info;
  if (X11WindowInfo(w.sdlWindow, info) && info.info.x11.window != w.window) {
    w.window = info.info.x11.window;
    return false;
  }
  WindowLost();
  return true;
}

bool CallUntilConnectionLost(void (*call)(void*), void* data) {
  X11Watch& w = Watch();
  if (w.connectionLost) return false;
  if (!w.active || !w.setExitHandler) {
    call(data);
    return true;
  }
  if (sigsetjmp(w.guard, 0) != 0) return false;  // the connection was lost in the call
  w.guardThread = SDL_ThreadID();
  w.guarded = true;
  call(data);
  w.guarded = false;
  return !w.connectionLost;
}

bool X11WindowLost() {
  return Watch().lost;
}

bool X11ConnectionLost() {
  return Watch().connectionLost;
}
