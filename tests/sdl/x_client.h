// A second X client for the window tests: sees which top-level windows are
// mapped and destroys or kills them, as another program on the desktop would.
// Xlib is loaded at run time, so the tests need no link to it.
#pragma once

#include <string>
#include <vector>

struct XClient;

// Connects to `display`; nullptr when that fails.
XClient* ConnectXClient(const std::string& display);
void DisconnectXClient(XClient* client);

// Top-level windows mapped since the connection was made (or since the last
// call), and those viewable now.
int TakeMappedCount(XClient* client);
std::vector<unsigned long> ViewableWindows(XClient* client);

void DestroyXWindow(XClient* client, unsigned long window);
// Closes the connection of the client that owns the window (as xkill does).
void KillXClientOf(XClient* client, unsigned long window);
