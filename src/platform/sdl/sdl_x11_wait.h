// Waiting for the next X event or a wake from another thread without SDL's
// own wait. SDL's wait on X11 sends itself an X event (a round trip through
// the X server) for every event the wait takes in, a key press and its
// release included, and a wake from another thread goes through the X server
// too. Here the main thread sleeps in poll() on the X connection and on an
// eventfd that a wake writes, so a key costs the server nothing more and a
// wake none at all. Elsewhere than on X11, and for the one wait after another
// thread queued an SDL event, SDL's wait is used.
#pragma once

#include <SDL.h>

// Starts waiting this way for the window's X connection; false when the window
// is not on X11 (or the descriptor cannot be had). `ownWakeEvent` is the event
// the backend pushes to end SDL's wait, which needs no more than that.
bool StartX11Wait(SDL_Window* window, uint32_t ownWakeEvent);
void StopX11Wait();
bool X11WaitActive();
// Sleeps until the X connection has something to read, a wake came, a signal
// arrived or `timeoutMs` passed (-1: no limit). Returns at once when events
// are queued already (in Xlib or in SDL). Sends what Xlib holds first. False,
// without waiting, when SDL's own wait must be used instead.
bool X11Wait(int timeoutMs);
// From any thread: ends the wait, or the next one when none is under way.
void X11WakeWait();
// Whether an event pump could find anything: the X connection or SDL's queue
// holds events (one read of the connection, after a wait or at most once a
// millisecond; what Xlib holds to send stays there). True when that cannot be
// known (not on X11).
bool X11EventsMayWait();
// A wake came that no wait took yet.
bool X11WakePending();
