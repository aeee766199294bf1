/*
 * Drives an X display from a second connection, with Xlib and XTest functions looked up at run
 * time. ConnectXClient must succeed first: it alone checks the function table, and the other calls
 * use its entries unchecked. Events pass from the server through TakeEvents into the counts in
 * XClient, which the Take functions hand out and reset. Requests that change something are
 * followed by a sync, so the server has handled them on return, though a window manager may still
 * be reacting. X errors are swallowed while a client is connected, so a failure shows in a return
 * value or not at all.
 */
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

// Table of Xlib functions, filled when the object is built. Members are initialised in declaration
// order, so library must stay first: the members below it call Get, which reads it.
struct Xlib {
  void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  // Gives null when the library did not load or lacks the symbol. Functions outside the table are
  // fetched through this too, and their callers must test for null themselves.
  template <typename Fn>
  Fn Get(const char* name) const {
    return library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
  }
  decltype(&XOpenDisplay) open = Get<decltype(&XOpenDisplay)>("XOpenDisplay");
  decltype(&XCloseDisplay) close = Get<decltype(&XCloseDisplay)>("XCloseDisplay");
  decltype(&XDefaultRootWindow) root = Get<decltype(&XDefaultRootWindow)>("XDefaultRootWindow");
  decltype(&XSelectInput) selectInput = Get<decltype(&XSelectInput)>("XSelectInput");
  decltype(&XPending) pending = Get<decltype(&XPending)>("XPending");
  decltype(&XNextEvent) nextEvent = Get<decltype(&XNextEvent)>("XNextEvent");
  decltype(&XSync) sync = Get<decltype(&XSync)>("XSync");
  decltype(&XQueryTree) queryTree = Get<decltype(&XQueryTree)>("XQueryTree");
  decltype(&XGetWindowAttributes) attributes =
      Get<decltype(&XGetWindowAttributes)>("XGetWindowAttributes");
  decltype(&XFree) free = Get<decltype(&XFree)>("XFree");
  decltype(&XDestroyWindow) destroy = Get<decltype(&XDestroyWindow)>("XDestroyWindow");
  decltype(&XKillClient) kill = Get<decltype(&XKillClient)>("XKillClient");
  decltype(&XInternAtom) internAtom = Get<decltype(&XInternAtom)>("XInternAtom");
  decltype(&XChangeProperty) changeProperty = Get<decltype(&XChangeProperty)>("XChangeProperty");
  decltype(&XDeleteProperty) deleteProperty = Get<decltype(&XDeleteProperty)>("XDeleteProperty");
  decltype(&XSetErrorHandler) setErrorHandler =
      Get<decltype(&XSetErrorHandler)>("XSetErrorHandler");
  decltype(&XGetWindowProperty) getProperty =
      Get<decltype(&XGetWindowProperty)>("XGetWindowProperty");
  decltype(&XCreateWindow) createWindow = Get<decltype(&XCreateWindow)>("XCreateWindow");
  decltype(&XMapRaised) mapRaised = Get<decltype(&XMapRaised)>("XMapRaised");
  decltype(&XTranslateCoordinates) translate =
      Get<decltype(&XTranslateCoordinates)>("XTranslateCoordinates");
  decltype(&XSendEvent) sendEvent = Get<decltype(&XSendEvent)>("XSendEvent");
  decltype(&XSetSelectionOwner) setSelectionOwner =
      Get<decltype(&XSetSelectionOwner)>("XSetSelectionOwner");
  decltype(&XDisplayString) displayName = Get<decltype(&XDisplayString)>("XDisplayString");
  // A function added to the table belongs here too, because callers use the entries without a test
  // once this has returned true.
  bool Complete() const {
    return open && close && root && selectInput && pending && nextEvent && sync && queryTree &&
           attributes && free && destroy && kill && internAtom && changeProperty &&
           deleteProperty && setErrorHandler && getProperty && createWindow && mapRaised &&
           translate && sendEvent && setSelectionOwner && displayName;
  }
};

// Built on the first call and kept for the life of the process. A failed load is kept as well, so
// connecting again does not retry it.
const Xlib& X() {
  static const Xlib xlib;
  return xlib;
}

// A window may go away between listing and asking about it.
int IgnoreErrors(Display*, XErrorEvent*) {
  // Xlib ignores the value. What counts is returning at all: the default handler ends the process
  // on an error such as BadWindow.
  return 0;
}

}  // namespace

struct XClient {
  Display* display = nullptr;
  // Xlib has one error handler per process, not per connection, so the one found when connecting
  // is kept to be put back.
  XErrorHandler previousHandler = nullptr;
  // Counts events, not windows: a window mapped twice adds 2.
  int mapped = 0;
  std::map<Atom, int> propertyChanges;  // of windows given to WatchProperties
};

namespace {

// Reads every event the server has sent so far into the client's counts.
void TakeEvents(XClient* client) {
  const Xlib& x = X();
  // The round trip brings in events the server generated before it; False keeps them queued for
  // the loop below instead of discarding them.
  x.sync(client->display, False);
  while (x.pending(client->display) > 0) {
    XEvent event;
    x.nextEvent(client->display, &event);
    // Both kinds are counted in one pass, so a caller asking for one count does not lose the
    // events of the other.
    if (event.type == MapNotify) ++client->mapped;
    // A deleted property sends PropertyNotify too and counts as a change. Windows watched together
    // share one count per atom.
    if (event.type == PropertyNotify) ++client->propertyChanges[event.xproperty.atom];
  }
}

}  // namespace

XClient* ConnectXClient(const std::string& name) {
  const Xlib& x = X();
  if (!x.Complete()) return nullptr;
  Display* display = x.open(name.c_str());
  if (!display) return nullptr;
  auto* client = new XClient;
  client->display = display;
  client->previousHandler = x.setErrorHandler(&IgnoreErrors);
  // Reports the mapping of the root's direct children, whichever client owns them, this one
  // included. Several clients may select this mask, so it does not clash with a window manager.
  x.selectInput(display, x.root(display), SubstructureNotifyMask);
  x.sync(display, False);
  return client;
}

void DisconnectXClient(XClient* client) {
  if (!client) return;
  // Closing comes before restoring the handler because XCloseDisplay syncs, and errors that arrive
  // then must still reach IgnoreErrors.
  X().close(client->display);
  X().setErrorHandler(client->previousHandler);
  delete client;
}

int TakeMappedCount(XClient* client) {
  TakeEvents(client);
  const int mapped = client->mapped;
  client->mapped = 0;
  return mapped;
}

void WatchProperties(XClient* client, unsigned long window) {
  // This replaces the mask the client had on that window. Given the root, it would stop the
  // MapNotify events that TakeMappedCount depends on.
  X().selectInput(client->display, window, PropertyChangeMask);
  // Draining before clearing drops the changes made up to now, while mappings met on the way stay
  // counted. Counts from windows watched earlier are cleared as well.
  TakeEvents(client);
  client->propertyChanges.clear();
}

int TakePropertyChanges(XClient* client, const std::string& name) {
  TakeEvents(client);
  const Atom atom = X().internAtom(client->display, name.c_str(), False);
  // An atom without changes gets an entry of 0, which the erase removes again; other atoms keep
  // their counts.
  const int changes = client->propertyChanges[atom];
  client->propertyChanges.erase(atom);
  return changes;
}

std::vector<unsigned long> ViewableWindows(XClient* client) {
  const Xlib& x = X();
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<unsigned long> viewable;
  // Lists the root's direct children, bottom of the stack first. Under a window manager that
  // reparents, these are its frames, not the programs' own windows.
  if (!x.queryTree(client->display, x.root(client->display), &root, &parent, &children, &count))
    return viewable;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (x.attributes(client->display, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      viewable.push_back(children[i]);
  }
  if (children) x.free(children);
  return viewable;
}

bool WindowOnScreen(XClient* client, unsigned long window, int& x, int& y) {
  Window child = 0;
  const Xlib& xlib = X();
  // Translates the window's own (0, 0) to root coordinates, so a frame around it is not included.
  // child is an output the call requires.
  return xlib.translate(client->display, window, xlib.root(client->display), 0, 0, &x, &y,
                        &child);
}

namespace {

// XTest's header is not needed for three functions reached by name.
template <typename Fn>
Fn XTestFunction(const char* name) {
  static void* xtest = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  return xtest ? reinterpret_cast<Fn>(dlsym(xtest, name)) : nullptr;
}

}  // namespace

bool MovePointerAsADevice(XClient* client, int x, int y) {
  using FakeMotionFn = int (*)(Display*, int, int, int, unsigned long);
  static const auto fakeMotion = XTestFunction<FakeMotionFn>("XTestFakeMotionEvent");
  // Screen -1 means the one the pointer is on, and the final 0 asks for no delay.
  if (!fakeMotion || !fakeMotion(client->display, -1, x, y, 0)) return false;
  X().sync(client->display, False);
  return true;
}

bool ClickAsADevice(XClient* client, unsigned button) {
  using FakeButtonFn = int (*)(Display*, unsigned, Bool, unsigned long);
  static const auto fakeButton = XTestFunction<FakeButtonFn>("XTestFakeButtonEvent");
  // The chain stops at the first failure, so no release follows a press that could not be sent.
  if (!fakeButton || !fakeButton(client->display, button, True, 0) ||
      !fakeButton(client->display, button, False, 0))
    return false;
  X().sync(client->display, False);
  return true;
}

bool TypeKeyAsADevice(XClient* client, const char* keysymName) {
  return TypeChordAsADevice(client, {keysymName});
}

bool TypeChordAsADevice(XClient* client, std::initializer_list<const char*> keysymNames) {
  using FakeKeyFn = int (*)(Display*, unsigned, Bool, unsigned long);
  static const auto fakeKey = XTestFunction<FakeKeyFn>("XTestFakeKeyEvent");
  // These two are outside Complete, hence the test for null below.
  static const auto keysymOf = X().Get<decltype(&XStringToKeysym)>("XStringToKeysym");
  static const auto keycodeOf = X().Get<decltype(&XKeysymToKeycode)>("XKeysymToKeycode");
  if (!fakeKey || !keysymOf || !keycodeOf) return false;
  std::vector<KeyCode> codes;
  for (const char* name : keysymNames) {
    // All names are resolved before the first press, so an unknown one returns false with no key
    // left down. Only the key is kept, not its shift level, so a shifted character needs Shift
    // named as well.
    const KeyCode code = keycodeOf(client->display, keysymOf(name));
    if (code == 0) return false;
    codes.push_back(code);
  }
  bool sent = true;
  // fakeKey stands left of && so that it runs even after a failure; swapped, one failed press
  // would skip the releases and leave keys held.
  for (KeyCode code : codes) sent = fakeKey(client->display, code, True, 0) && sent;
  for (auto code = codes.rbegin(); code != codes.rend(); ++code)
    sent = fakeKey(client->display, *code, False, 0) && sent;
  X().sync(client->display, False);
  return sent;
}

unsigned long CoverWithWindow(XClient* client, int x, int y, int width, int height) {
  const Xlib& xlib = X();
  Display* d = client->display;
  XSetWindowAttributes attributes{};
  // Keeps a window manager from placing or framing the window; it has to be set before the window
  // is mapped.
  attributes.override_redirect = True;
  attributes.background_pixel = 0;
  // Xlib picks the id itself, so one is returned even if the server refuses the window, for
  // example at width 0.
  const Window window = xlib.createWindow(
      d, xlib.root(d), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
      CopyFromParent, InputOutput, nullptr, CWOverrideRedirect | CWBackPixel, &attributes);
  xlib.mapRaised(d, window);
  xlib.sync(d, False);
  return window;
}

void DestroyXWindow(XClient* client, unsigned long window) {
  X().destroy(client->display, window);
  X().sync(client->display, False);
}

void KillXClientOf(XClient* client, unsigned long window) {
  // Takes down the owner's whole connection, not just this window. It must not be a window of this
  // client, such as one from CoverWithWindow: Xlib ends the process when its own connection is
  // lost.
  X().kill(client->display, window);
  X().sync(client->display, False);
}

void SetWorkArea(XClient* client, int x, int y, int width, int height) {
  const Xlib& xlib = X();
  Display* d = client->display;
  const Atom workArea = xlib.internAtom(d, "_NET_WORKAREA", False);
  // The property belongs to the root, not to this connection, so it can outlast the client unless
  // a width of 0 removes it.
  if (width == 0) {
    xlib.deleteProperty(d, xlib.root(d), workArea);
  } else {
    // Format 32 properties are passed as longs.
    const long area[4] = {x, y, width, height};
    xlib.changeProperty(d, xlib.root(d), workArea, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(area), 4);
  }
  xlib.sync(d, False);
}

void SetFrameExtents(XClient* client, unsigned long window, int left, int right, int top,
                     int bottom) {
  const Xlib& xlib = X();
  Display* d = client->display;
  const Atom extents = xlib.internAtom(d, "_NET_FRAME_EXTENTS", False);
  // Borders of 2 pixels with a 30 pixel title bar are 2, 2, 30, 2. The values are longs for the
  // same reason as in SetWorkArea.
  const long values[4] = {left, right, top, bottom};
  xlib.changeProperty(d, window, extents, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(values), 4);
  xlib.sync(d, False);
}

bool ReadWindowProperty(XClient* client, unsigned long window, const std::string& name,
                        std::string& type, std::vector<unsigned long>& items, std::string& bytes) {
  const Xlib& x = X();
  Display* d = client->display;
  const Atom property = x.internAtom(d, name.c_str(), False);
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Up to 1 MB of 32-bit items: two icons of 128 and 48 pixels are 80 KB.
  if (x.getProperty(d, window, property, 0, 1 << 18, False, AnyPropertyType, &actualType, &format,
                    &count, &after, &data) != Success ||
      actualType == None) {
    // On this path type, items and bytes keep what the caller had in them.
    if (data) x.free(data);
    return false;
  }
  char* typeName = nullptr;
  using GetAtomNameFn = char* (*)(Display*, Atom);
  // Not part of Complete: without it type is left empty, but the value is still read.
  if (auto getAtomName = x.Get<GetAtomNameFn>("XGetAtomName"))
    typeName = getAtomName(d, actualType);
  type = typeName ? typeName : "";
  if (typeName) x.free(typeName);
  items.clear();
  bytes.clear();
  // Format 16 matches neither branch and returns true with items and bytes both empty.
  if (format == 32) {
    const long* values = reinterpret_cast<const long*>(data);
    // A long has 64 bits on 64-bit Linux and may arrive sign-extended; the mask turns
    // 0xFFFFFFFFFF000000 back into 0xFF000000.
    for (unsigned long i = 0; i < count; ++i)
      items.push_back(static_cast<unsigned long>(values[i]) & 0xFFFFFFFFul);
  } else if (format == 8) {
    bytes.assign(reinterpret_cast<const char*>(data), count);
  }
  x.free(data);
  return true;
}

namespace {

// One XDND client message from `source` to `target`.
void SendXdnd(Display* d, Window target, const char* type, long l0, long l1, long l2, long l3,
              long l4) {
  const Xlib& x = X();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = d;
  event.xclient.window = target;
  event.xclient.message_type = x.internAtom(d, type, False);
  event.xclient.format = 32;
  const long data[5] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  // With NoEventMask the event goes to the client that created the target, whatever that client
  // has selected.
  x.sendEvent(d, target, False, NoEventMask, &event);
  x.sync(d, False);
}

bool IsXdnd(Display* d, const XEvent& event, const char* type) {
  return event.type == ClientMessage &&
         event.xclient.message_type == X().internAtom(d, type, False);
}

}  // namespace

bool DropUriList(XClient* client, unsigned long window, const std::string& uriList) {
  using namespace std::chrono_literals;
  const Xlib& x = X();
  // A separate connection has its own queue, so TakeEvents cannot consume the target's replies.
  Display* d = x.open(x.displayName(client->display));
  if (!d) return false;
  const Window root = x.root(d);
  XSetWindowAttributes attributes{};
  // Never mapped: it serves as the address for replies and as owner of the selection.
  const Window source = x.createWindow(d, root, 0, 0, 1, 1, 0, CopyFromParent, InputOnly, nullptr,
                                       0, &attributes);
  const Atom uriListType = x.internAtom(d, "text/uri-list", False);
  // Ownership comes before XdndEnter, since the target may ask for the data once it knows of the
  // drag.
  x.setSelectionOwner(d, x.internAtom(d, "XdndSelection", False), source, CurrentTime);
  XWindowAttributes target{};
  int rootX = 0, rootY = 0;
  Window child = 0;
  x.attributes(d, window, &target);
  // Aims at the middle: a 400 by 300 window is hit at its own (200, 150), converted to root
  // coordinates.
  x.translate(d, window, root, target.width / 2, target.height / 2, &rootX, &rootY, &child);
  constexpr long kVersion = 5;
  // The top byte holds the version, so 5 << 24 is 0x05000000. The low bit stays 0 because the type
  // list fits in this message.
  SendXdnd(d, window, "XdndEnter", static_cast<long>(source), kVersion << 24,
           static_cast<long>(uriListType), 0, 0);
  // The point is packed with x in the high half: 300, 200 becomes 0x012C00C8.
  SendXdnd(d, window, "XdndPosition", static_cast<long>(source), 0, (rootX << 16) | rootY,
           CurrentTime, static_cast<long>(x.internAtom(d, "XdndActionCopy", False)));
  bool dropped = false, finished = false;
  for (auto deadline = std::chrono::steady_clock::now() + 5s;
       !finished && std::chrono::steady_clock::now() < deadline;) {
    // Polls because XNextEvent would block past the deadline on an empty queue.
    if (x.pending(d) == 0) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    XEvent event;
    x.nextEvent(d, &event);
    // The drop is sent once, on the first status; later ones match no branch and are ignored.
    if (IsXdnd(d, event, "XdndStatus") && !dropped) {
      SendXdnd(d, window, "XdndDrop", static_cast<long>(source), 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (IsXdnd(d, event, "XdndFinished")) {
      finished = true;
    } else if (event.type == SelectionRequest) {
      // The target asks for the list: it is put in the property it names.
      const XSelectionRequestEvent& request = event.xselectionrequest;
      // The data must be in place before SelectionNotify goes out, because the target reads the
      // property on that event.
      x.changeProperty(d, request.requestor, request.property, request.target, 8,
                       PropModeReplace, reinterpret_cast<const unsigned char*>(uriList.data()),
                       static_cast<int>(uriList.size()));
      XEvent answer{};
      answer.xselection.type = SelectionNotify;
      answer.xselection.requestor = request.requestor;
      answer.xselection.selection = request.selection;
      answer.xselection.target = request.target;
      answer.xselection.property = request.property;
      answer.xselection.time = request.time;
      x.sendEvent(d, request.requestor, False, NoEventMask, &answer);
      x.sync(d, False);
    }
  }
  x.destroy(d, source);
  x.close(d);
  return finished;
}

bool WindowManagerRunning(XClient* client) {
  std::string type, bytes;
  std::vector<unsigned long> items;
  // A property of another format reads successfully but leaves items empty, so both tests are
  // needed before items[0] counts.
  return ReadWindowProperty(client, X().root(client->display), "_NET_SUPPORTING_WM_CHECK", type,
                            items, bytes) &&
         !items.empty() && items[0] != 0;
}

std::vector<std::string> WindowStates(XClient* client, unsigned long window) {
  std::string type, bytes;
  std::vector<unsigned long> atoms;
  std::vector<std::string> names;
  // A window without the property gives the same empty list as one with no states set.
  if (!ReadWindowProperty(client, window, "_NET_WM_STATE", type, atoms, bytes)) return names;
  using GetAtomNameFn = char* (*)(Display*, Atom);
  const auto getAtomName = X().Get<GetAtomNameFn>("XGetAtomName");
  for (const unsigned long atom : atoms) {
    char* name = getAtomName ? getAtomName(client->display, atom) : nullptr;
    // An atom that cannot be named stays as an empty string, so the result has one entry per atom.
    names.emplace_back(name ? name : "");
    if (name) X().free(name);
  }
  return names;
}

void RequestWindowState(XClient* client, unsigned long window, bool add,
                        const std::string& first, const std::string& second) {
  const Xlib& x = X();
  Display* d = client->display;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x.internAtom(d, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = add ? 1 : 0;
  event.xclient.data.l[1] = static_cast<long>(x.internAtom(d, first.c_str(), False));
  // Two states can change in one message, such as the vertical and horizontal halves of
  // maximising; 0 means there is no second one.
  event.xclient.data.l[2] =
      second.empty() ? 0 : static_cast<long>(x.internAtom(d, second.c_str(), False));
  event.xclient.data.l[3] = 1;  // from an application
  // Sent to the root with these masks so that the window manager receives it; the window field
  // says which window is meant. The sync does not wait for the manager to act, so WindowStates may
  // still show the old states just after.
  x.sendEvent(d, x.root(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  x.sync(d, False);
}
