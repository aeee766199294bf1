// Xlib is reached by name at run time (sdl_x11_library.h).
#include "platform/sdl/sdl_x11_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/sdl/sdl_x11_library.h"
#include "platform/sdl/sdl_x11_watch.h"

namespace {

using PendingFn = int (*)(Display*);
using EventsQueuedFn = int (*)(Display*, int);

struct X11WaitState {
  std::atomic<bool> active{false};  // read by a waking thread
  Display* display = nullptr;
  int connection = -1;
  PendingFn pending = nullptr;
  EventsQueuedFn eventsQueued = nullptr;
  // Made once and kept for the life of the program: another thread may wake
  // while the window closes, and must never write to a descriptor reused.
  std::atomic<int> wakeFd{-1};
  SDL_threadID mainThread = 0;
  // An event was queued by another thread (SDL_PushEvent): SDL calls its
  // watchers before the event is in the queue, so such a wake could be taken
  // too early; SDL's own wait, which another thread's push does wake, is used
  // for the next wait.
  std::atomic<bool> foreignPush{false};
  uint32_t ownWakeEvent = 0;  // pushed only while SDL's wait is under way
  // When the connection was last read, and whether the wait saw it readable
  // since: a key makes several takes within a millisecond, and reading the
  // connection for each would cost a system call each for nothing.
  uint64_t lastReadMs = 0;
  bool readable = true;
};

X11WaitState& WaitState() {
  static X11WaitState state;
  return state;
}

int WakeDescriptor(X11WaitState& w) {
  int fd = w.wakeFd.load();
  if (fd >= 0) return fd;
  fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  w.wakeFd.store(fd);
  return fd;
}

int WatchPushes(void*, SDL_Event* event) {
  X11WaitState& w = WaitState();
  if (event->type != w.ownWakeEvent && SDL_ThreadID() != w.mainThread) {
    w.foreignPush = true;
    X11WakeWait();
  }
  return 1;
}

}  // namespace

bool StartX11Wait(SDL_Window* window, uint32_t ownWakeEvent) {
  X11WaitState& w = WaitState();
  w.active = false;
  SDL_SysWMinfo info;
  if (!X11WindowInfo(window, info)) return false;
  if (!LoadXlibFunction("XPending", w.pending) ||
      !LoadXlibFunction("XEventsQueued", w.eventsQueued) || WakeDescriptor(w) < 0)
    return false;
  w.display = info.info.x11.display;
  w.connection = ConnectionNumber(w.display);
  w.mainThread = SDL_ThreadID();
  w.ownWakeEvent = ownWakeEvent;
  w.foreignPush = false;
  w.readable = true;
  w.active = w.connection >= 0;
  if (w.active) SDL_AddEventWatch(&WatchPushes, nullptr);
  return w.active.load();
}

void StopX11Wait() {
  X11WaitState& w = WaitState();
  if (w.active) SDL_DelEventWatch(&WatchPushes, nullptr);
  w.active = false;
  w.display = nullptr;
  w.connection = -1;
}

bool X11WaitActive() {
  return WaitState().active;
}

bool X11Wait(int timeoutMs) {
  X11WaitState& w = WaitState();
  if (!w.active || w.foreignPush.exchange(false)) return false;
  // Over a lost connection only a wake or the time ends the wait: the socket
  // would be readable for ever.
  const bool lost = X11ConnectionLost();
  // XPending sends Xlib's buffered requests and reads what the server sent;
  // events read while Xlib waited for a reply sit in its queue, where poll()
  // would not see them.
  if ((!lost && w.pending(w.display) > 0) || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
    return true;
  w.lastReadMs = SDL_GetTicks64();
  pollfd fds[2] = {{w.wakeFd.load(), POLLIN, 0}, {lost ? -1 : w.connection, POLLIN, 0}};
  // An interrupted wait (a signal) returns like an event: the caller looks.
  if (poll(fds, 2, timeoutMs) > 0 && (fds[0].revents & POLLIN)) {
    uint64_t count = 0;
    while (read(fds[0].fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
  }
  w.readable = true;
  return true;
}

bool X11EventsMayWait() {
  X11WaitState& w = WaitState();
  if (!w.active || X11ConnectionLost()) return true;
  if (w.eventsQueued(w.display, QueuedAlready) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
    return true;
  // The connection itself is read after a wait, and otherwise at most once a
  // millisecond: a key typed meanwhile is seen by the next take or wait.
  const uint64_t now = SDL_GetTicks64();
  if (!w.readable && now == w.lastReadMs) return false;
  w.readable = false;
  w.lastReadMs = now;
  // Read, not flushed: requests made since (the title) go with the frame that
  // follows, or with the flush before the next wait, in one write.
  return w.eventsQueued(w.display, QueuedAfterReading) > 0;
}

bool X11WakePending() {
  X11WaitState& w = WaitState();
  if (!w.active) return false;
  pollfd fd{w.wakeFd.load(), POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

void X11WakeWait() {
  const int fd = WaitState().wakeFd.load();
  if (fd < 0) return;
  const uint64_t one = 1;
  // A full counter (never, in practice) still wakes: it is readable.
  while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}
