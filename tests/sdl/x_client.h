// A second X client for the window tests: sees which top-level windows are
// mapped and destroys or kills them, as another program on the desktop would.
// Xlib is loaded at run time, so the tests need no link to it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

struct XClient;

// Connects to `display`; nullptr when that fails.
XClient* ConnectXClient(const std::string& display);
void DisconnectXClient(XClient* client);

// Top-level windows mapped since the connection was made (or since the last
// call), and those viewable now.
int TakeMappedCount(XClient* client);

// Counts the changes of `window`'s properties from now on; the changes of the
// property `name` since then (or since the last call).
void WatchProperties(XClient* client, unsigned long window);
int TakePropertyChanges(XClient* client, const std::string& name);
std::vector<unsigned long> ViewableWindows(XClient* client);

// Sets the desktop's usable area (_NET_WORKAREA, as a panel's window manager
// does); a width of 0 removes it.
void SetWorkArea(XClient* client, int x, int y, int width, int height);

// Sets the frame a window manager put around `window` (_NET_FRAME_EXTENTS).
void SetFrameExtents(XClient* client, unsigned long window, int left, int right, int top,
                     int bottom);

// A property of `window`: its type's name, and its items (format 32) or its
// bytes (format 8). False when the window has no such property.
bool ReadWindowProperty(XClient* client, unsigned long window, const std::string& name,
                        std::string& type, std::vector<unsigned long>& items, std::string& bytes);

// Where `window`'s top left corner is on the screen.
bool WindowOnScreen(XClient* client, unsigned long window, int& x, int& y);
// Maps a black window of this client over everything else, at x, y on the
// screen, and waits until the server has done it.
unsigned long CoverWithWindow(XClient* client, int x, int y, int width, int height);

// Moves the pointer to x, y on the screen as a mouse would (XTest), so that
// the server sends the raw input events of a device; false without XTest.
bool MovePointerAsADevice(XClient* client, int x, int y);
// Presses and releases a mouse button (1 left, 3 right) or the key of an X
// keysym name ("Scroll_Lock") as a device would (XTest), where the pointer
// is; false without XTest.
bool ClickAsADevice(XClient* client, unsigned button);
bool TypeKeyAsADevice(XClient* client, const char* keysymName);
// Presses the keys in their order and releases them the other way round, as
// a hand types Shift+Tab: {"Shift_L", "Tab"}.
bool TypeChordAsADevice(XClient* client, std::initializer_list<const char*> keysymNames);

// Drops `uriList` (a text/uri-list, as a file manager sends it) on `window`
// by the XDND protocol, from a window of a connection of its own, and waits
// until the target says it has finished. False when the target did not take
// the drop within 5 seconds.
bool DropUriList(XClient* client, unsigned long window, const std::string& uriList);

// Whether a window manager runs on the display (_NET_SUPPORTING_WM_CHECK on
// the root window).
bool WindowManagerRunning(XClient* client);
// The names of the states in `window`'s _NET_WM_STATE ("_NET_WM_STATE_FULLSCREEN", ...).
std::vector<std::string> WindowStates(XClient* client, unsigned long window);
// Asks the window manager to add or remove a state of `window`, as a click
// on its maximise button does.
void RequestWindowState(XClient* client, unsigned long window, bool add,
                        const std::string& first, const std::string& second = "");

void DestroyXWindow(XClient* client, unsigned long window);
// Closes the connection of the client that owns the window (as xkill does).
void KillXClientOf(XClient* client, unsigned long window);
