// Another X client may destroy the window, or the X server may drop the
// connection. Either ends the program as closing the window does, instead of
// Xlib's error exit: the window's X errors are absorbed and the loss is
// reported as a close request.
#pragma once

#include <SDL.h>

// Before SDL's video starts: puts the X error handler in place.
void PrepareX11Watch();
// Starts watching the window (X11 only; elsewhere this does nothing).
void WatchX11Window(SDL_Window* window);
// Waits until the X server has answered every request made so far, so that
// the errors of a lost window reach the handler that absorbs them.
void SettleX11Errors();
// Stops watching and takes the handler out, after the video subsystem was
// shut down (or failed to start).
void StopWatchingX11();
// Takes a system event of the window; true when it says the window was destroyed.
bool X11WindowDestroyedBy(const SDL_Event& event);
// True once the window or the connection to the X server is gone: nothing may
// be drawn or shown any more.
bool X11WindowLost();
// True once the connection to the X server is gone: SDL must not be asked to
// tear the window down, since every X call would wait for an answer in vain.
bool X11ConnectionLost();
// A resource the program made on the window (a picture drawn into it): an
// error about it means the window is gone, as one about the window does.
// Forgotten when the watch stops or when `id` is 0.
void WatchX11Resource(unsigned long id);
// Errors between these two calls are absorbed and counted, for a request
// that may fail on some servers (attaching shared memory over a network).
// The end waits until the server has answered everything; it is true when
// no error came. Both do nothing (the end says false) without a watch.
void BeginX11ErrorTrap();
bool EndX11ErrorTrap();
// Runs `call(data)`, an SDL call that may wait in Xlib for an event the
// server sends back (a window's map or unmap), so that the connection's loss
// ends it: Xlib's event wait goes round for ever on a dead connection,
// burning a core. False when the connection was lost before or during the
// call; then nothing more may be asked of Xlib or SDL's video on it (Xlib
// still holds the display's lock for the call that never ended).
bool CallUntilConnectionLost(void (*call)(void*), void* data);
