#include "platform/sdl/sdl_x11_library.h"

#include <map>
#include <string>

void* X11Library(const char* soname) {
  // Only the main thread talks to X, so the table needs no lock.
  static std::map<std::string, void*> opened;
  const auto found = opened.find(soname);
  if (found != opened.end()) return found->second;
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  opened.emplace(soname, library);
  return library;
}
