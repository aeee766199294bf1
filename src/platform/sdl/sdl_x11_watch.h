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
// Takes the window off the screen without waiting for the server to confirm
// it, as SDL's hide does: a server that ends meanwhile would keep that wait
// going for ever, burning a core (Xlib's event wait loops on a dead
// connection). SDL learns of the hide from the server's events. False when
// the window is not watched on X11 (then SDL's hide is the way).
bool WithdrawX11Window();
