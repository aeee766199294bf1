// Timing probe for scripts/copy_speed.sh and scripts/convert_bench.sh.
//
//   file_probe key [--first FILE] DISPLAY WINDOW KEYSYM TARGET SIZE OLD_INODE [GONE]
//       sends one key to the window (as `xdotool key --window` does) and
//       waits until TARGET is a regular file of SIZE bytes with an inode other
//       than OLD_INODE (0: any) and, when given, GONE no longer exists.
//       With --first, FILE (the first of many the key should make) must
//       exist within 5 s: when it does not, the key started nothing (a
//       message box took it, say) and the probe ends with status 3 at once
//       instead of waiting out the 30 s for TARGET.
//   file_probe run TARGET SIZE -- COMMAND [ARGS...]
//       runs the command and waits for it to end; TARGET must then hold SIZE
//       bytes.
//
// Prints the milliseconds from the key (or the start of the command) to that
// moment. TARGET is looked at every tenth of a millisecond, so the end is
// seen within about that without a process start of its own in the time.
// The folder is not watched (inotify): every file the program makes there
// would then wake the probe from inside the program's own link and close
// calls, a cost that cp, timed to its end, never pays.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
  const char* first = nullptr;
  if (argc > 3 && std::strcmp(argv[2], "--first") == 0) {
    first = argv[3];
    argv += 2;
    argc -= 2;
  }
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
  const Clock::time_point start = Clock::now();
  SendKey(display, window, keysym);
  while (!Complete(target, size, oldInode, gone)) {
    // Looked for only until it is there, so the wait costs one more look
    // for the first few milliseconds at most.
    if (first != nullptr && access(first, F_OK) == 0) first = nullptr;
    if (first != nullptr && MsSince(start) > 5000) {
      std::fprintf(stderr, "file_probe: %s did not appear within 5 s of the key\n", first);
      return 3;
    }
    if (MsSince(start) > 30000) {
      std::fprintf(stderr, "file_probe: %s was not complete after 30 s\n", target);
      return 1;
    }
    const timespec look{0, 100000};
    nanosleep(&look, nullptr);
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
                 "usage: file_probe key [--first FILE] DISPLAY WINDOW KEYSYM TARGET SIZE OLD_INODE "
                 "[GONE]\n"
                 "       file_probe run TARGET SIZE -- COMMAND [ARGS...]\n");
  return result;
}
