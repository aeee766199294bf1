/*
 * Checks SDL's subsystem tag before X11 data is used, and caches dlopen handles by file name.
 */
#include "platform/sdl/sdl_x11_library.h"

#include <map>
#include <string>

bool X11WindowInfo(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL refuses the query unless the version is filled in first.
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

const XEvent* X11EventOf(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return nullptr;
  // Points into SDL's message, so it must not outlive the event's handling.
  return &event.syswm.msg->msg.x11.event;
}

void* X11Library(const char* soname) {
  // Only the main thread talks to X, so the table needs no lock.
  static std::map<std::string, void*> opened;
  const auto found = opened.find(soname);
  if (found != opened.end()) return found->second;
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  // A failed open is stored as null too, so it is not retried.
  opened.emplace(soname, library);
  return library;
}
