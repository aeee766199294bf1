// Xlib is reached by name at run time (sdl_x11_library.h), as SDL reaches it.
#include "platform/sdl/sdl_x11_drops.h"

#include <SDL_syswm.h>

#include <string_view>
#include <vector>

#include "platform/file_uri.h"
#include "platform/sdl/sdl_x11_library.h"

namespace {

using InternAtomFn = Atom (*)(Display*, const char*, Bool);
using GetPropertyFn = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
using FreeFn = int (*)(void*);

// A list longer than this (some hundred thousand files) is read this far.
constexpr long kMaxListBytes = 16L << 20;

struct X11Drops {
  bool active = false;
  Window window = 0;
  Atom selection = 0;  // XdndSelection
  Atom uriList = 0;    // text/uri-list
  GetPropertyFn getProperty = nullptr;
  FreeFn free = nullptr;
  std::string hostName;
};

X11Drops& Drops() {
  static X11Drops drops;
  return drops;
}

// The bytes of the property the drop's data were put in; false when there is
// none in 8-bit items.
bool ReadList(Display* display, Atom property, std::string& list) {
  X11Drops& d = Drops();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (d.getProperty(display, d.window, property, 0, kMaxListBytes / 4, False, AnyPropertyType,
                    &type, &format, &count, &after, &data) != Success)
    return false;
  const bool bytes = data && format == 8;
  if (bytes) list.assign(reinterpret_cast<const char*>(data), count);
  if (data) d.free(data);
  // A list cut short ends in a part of a line, which is left out.
  if (bytes && after > 0) list.erase(list.find_last_of('\n') + 1);
  return bytes;
}

}  // namespace

bool StartX11Drops(SDL_Window* window) {
  X11Drops& d = Drops();
  d.active = false;
  SDL_SysWMinfo info;
  if (!X11WindowInfo(window, info)) return false;
  InternAtomFn internAtom = nullptr;
  if (!LoadXlibFunction("XInternAtom", internAtom) ||
      !LoadXlibFunction("XGetWindowProperty", d.getProperty) || !LoadXlibFunction("XFree", d.free))
    return false;
  Display* display = info.info.x11.display;
  d.window = info.info.x11.window;
  d.selection = internAtom(display, "XdndSelection", False);
  d.uriList = internAtom(display, "text/uri-list", False);
  d.hostName = LocalHostName();
  d.active = d.selection != None && d.uriList != None;
  return d.active;
}

bool TakeX11Drop(const SDL_Event& event, std::string& path) {
  X11Drops& d = Drops();
  const XEvent* event11 = X11EventOf(event);
  if (!d.active || !event11) return false;
  const XSelectionEvent& x = event11->xselection;
  if (x.type != SelectionNotify || x.requestor != d.window || x.selection != d.selection ||
      x.target != d.uriList || x.property == None)
    return false;
  std::string list;
  if (!ReadList(x.display, x.property, list)) return false;
  const std::vector<std::string_view> entries = UriListEntries(list);
  if (entries.empty()) return false;
  if (!LocalPathOfFileUri(entries.front(), d.hostName, path)) path.clear();
  return true;
}
