// Timing probe for scripts/copy_speed.sh and scripts/convert_bench.sh.
//
//   file_probe key DISPLAY WINDOW KEYSYM TARGET SIZE OLD_INODE [GONE]
//       sends one key to the window (as `xdotool key --window` does) and
//       waits until TARGET is a regular file of SIZE bytes with an inode other
//       than OLD_INODE (0: any) and, when given, GONE no longer exists.
//   file_probe run TARGET SIZE -- COMMAND [ARGS...]
//       runs the command and waits for it to end; TARGET must then hold SIZE
//       bytes.
//
// Prints the milliseconds from the key (or the start of the command) to that
// moment. The folder of TARGET is watched with inotify, and looked at every
// millisecond besides, so the end is seen within about a millisecond without
// a process start of its own in the time.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Complete(const char* target, off_t size, ino_t oldInode, const char* gone) {
  struct stat st;
  if (stat(target, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != size) return false;
  if (oldInode != 0 && st.st_ino == oldInode) return false;
  return gone == nullptr || access(gone, F_OK) != 0;
}

std::string FolderOf(const char* path) {
  std::string folder(path);
  const size_t slash = folder.rfind('/');
  return slash == std::string::npos ? "." : folder.substr(0, slash + 1);
}

void SendKey(Display* display, Window window, KeySym keysym) {
  XKeyEvent event{};
  event.display = display;
  event.window = window;
  event.root = DefaultRootWindow(display);
  event.subwindow = None;
  event.time = CurrentTime;
  event.same_screen = True;
  event.keycode = XKeysymToKeycode(display, keysym);
  event.type = KeyPress;
  XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
  event.type = KeyRelease;
  XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
  XFlush(display);
}

int Key(int argc, char** argv) {
  if (argc < 8) return 2;
  Display* display = XOpenDisplay(argv[2]);
  if (display == nullptr) {
    std::fprintf(stderr, "file_probe: cannot open display %s\n", argv[2]);
    return 1;
  }
  const Window window = std::strtoul(argv[3], nullptr, 0);
  const KeySym keysym = XStringToKeysym(argv[4]);
  const char* target = argv[5];
  const off_t size = std::strtoll(argv[6], nullptr, 10);
  const ino_t oldInode = std::strtoull(argv[7], nullptr, 10);
  const char* gone = argc > 8 ? argv[8] : nullptr;
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  inotify_add_watch(watch, FolderOf(target).c_str(),
                    IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE);
  if (gone != nullptr) inotify_add_watch(watch, FolderOf(gone).c_str(), IN_DELETE | IN_MOVED_FROM);

  const Clock::time_point start = Clock::now();
  SendKey(display, window, keysym);
  char events[4096];
  while (!Complete(target, size, oldInode, gone)) {
    if (MsSince(start) > 30000) {
      std::fprintf(stderr, "file_probe: %s was not complete after 30 s\n", target);
      return 1;
    }
    pollfd fd{watch, POLLIN, 0};
    if (poll(&fd, 1, 1) > 0)
      while (read(watch, events, sizeof events) > 0) {
      }
  }
  std::printf("%.1f\n", MsSince(start));
  XCloseDisplay(display);
  return 0;
}

int Run(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) return 2;
  const char* target = argv[2];
  const off_t size = std::strtoll(argv[3], nullptr, 10);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double ms = MsSince(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Complete(target, size, 0, nullptr)) {
    std::fprintf(stderr, "file_probe: %s failed\n", argv[5]);
    return 1;
  }
  std::printf("%.1f\n", ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int result = 2;
  if (argc > 1 && std::strcmp(argv[1], "key") == 0) result = Key(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "run") == 0) result = Run(argc, argv);
  if (result == 2)
    std::fprintf(stderr,
                 "usage: file_probe key DISPLAY WINDOW KEYSYM TARGET SIZE OLD_INODE [GONE]\n"
                 "       file_probe run TARGET SIZE -- COMMAND [ARGS...]\n");
  return result;
}
