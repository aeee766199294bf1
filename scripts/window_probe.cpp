// Start-up probe for scripts/window_figures.sh: runs a command on an X display
// and reports when its picture was first complete on the screen, and how many
// top-level windows were mapped meanwhile.
//
//   window_probe DISPLAY SECONDS -- COMMAND [ARGS...]
//
// The root window is read continuously from just before the command starts.
// The screen states seen in the last second of SECONDS are the settled picture
// (two of them for a blinking FLASH picture); the first moment the screen
// showed one of them is the time to the first complete frame. Prints
// "first_complete_ms=N mapped=M"; N is -1 when the screen never settled.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double ms;
  uint64_t hash;
};

uint64_t Hash(const XImage* image) {
  const auto* words = reinterpret_cast<const uint64_t*>(image->data);
  const size_t count = static_cast<size_t>(image->bytes_per_line) * image->height / 8;
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < count; ++i) h = (h ^ words[i]) * 1099511628211ull;
  return h;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: window_probe DISPLAY SECONDS -- COMMAND [ARGS...]\n");
    return 2;
  }
  const double seconds = std::atof(argv[2]);
  Display* display = XOpenDisplay(argv[1]);
  if (!display) {
    std::fprintf(stderr, "window_probe: cannot open display %s\n", argv[1]);
    return 2;
  }
  XSetErrorHandler(&IgnoreErrors);
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XShmSegmentInfo shm{};
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                  DefaultDepth(display, screen), ZPixmap, nullptr, &shm, width,
                                  height);
  shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height,
                     IPC_CREAT | 0600);
  shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  XShmAttach(display, &shm);
  shmctl(shm.shmid, IPC_RMID, nullptr);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  setenv("DISPLAY", argv[1], 1);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  std::vector<Sample> samples;
  int mapped = 0;
  uint64_t last = 0;
  for (;;) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ms > seconds * 1000) break;
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    const uint64_t h = Hash(image);
    if (samples.empty() || h != last) samples.push_back({ms, h});
    last = h;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root) ++mapped;
    }
    usleep(500);
  }
  // The states shown during the last second, and the last one before it.
  const double settledFrom = seconds * 1000 - 1000;
  std::set<uint64_t> settled;
  for (size_t i = 0; i < samples.size(); ++i) {
    const bool lastsIntoWindow = i + 1 == samples.size() || samples[i + 1].ms >= settledFrom;
    if (samples[i].ms >= settledFrom || lastsIntoWindow) settled.insert(samples[i].hash);
  }
  double firstComplete = -1;
  // The first sample is the screen before the program; a program that never
  // drew anything has not completed a frame.
  for (size_t i = 1; i < samples.size(); ++i)
    if (settled.count(samples[i].hash)) {
      firstComplete = samples[i].ms;
      break;
    }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  std::printf("first_complete_ms=%.1f mapped=%d\n", firstComplete, mapped);
  XShmDetach(display, &shm);
  XCloseDisplay(display);
  shmdt(shm.shmaddr);
  return 0;
}
