// Runs Xvfb as a child process; -displayfd makes it choose a free display and
// report the number once it is ready.
#include "xvfb_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

// Starts one Xvfb server per test process, photographs its windows and measures what they show.
// StartXvfb spawns the server and reads its display number from a pipe. The returned name goes to
// TakeScreenshot, whose pixels FindColour then searches. StopXvfb ends and reaps the child through
// the process id kept here, so it has to run before another start replaces that id.
extern char** environ;

namespace {

pid_t xvfbPid = -1;

// Next header field of a PPM file, skipping comment lines.
std::string PpmField(std::istream& in) {
  // Extraction stops at the whitespace after the field and leaves it unread; at the end of the
  // file the result is empty.
  std::string field;
  while (in >> field && field[0] == '#') {
    std::string rest;
    std::getline(in, rest);
  }
  return field;
}

}  // namespace

std::string StartXvfb(std::string& error, const std::vector<std::string>& extra) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe";
    return "";
  }
  // The child inherits the write end under the same descriptor number, so the number can be passed
  // as text.
  const std::string fd = std::to_string(fds[1]);
  std::vector<const char*> argv = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",
                                   "0",            "1280x1024x24", "-nolisten", "tcp",
                                   "-noreset"};
  // Only pointers are stored, so `fd` and `extra` must outlive the spawn call.
  for (const std::string& a : extra) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned =
      posix_spawnp(&xvfbPid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, a server that exits early gives end of file at once instead of
  // a full poll timeout.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    xvfbPid = -1;
    error = "Xvfb could not be run (is the xvfb package installed?)";
    return "";
  }
  // Xvfb writes the display number and a newline when it is ready.
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  // The number may arrive in pieces; the ten seconds apply to each wait, not to the whole loop.
  while (number.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
    char buffer[16];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (number.empty() || number.find('\n') == std::string::npos) {
    StopXvfb();
    error = "Xvfb did not report a display";
    return "";
  }
  // "12\n" becomes ":12".
  number.erase(number.find('\n'));
  return ":" + number;
}

int XvfbPid() {
  return xvfbPid;
}

void StopXvfb() {
  // kill() treats 0 and -1 as groups of processes, so neither may reach it.
  if (xvfbPid <= 0) return;
  kill(xvfbPid, SIGTERM);
  // A SIGTERM that comes just before Xvfb's wait for clients is only acted
  // on when that wait ends (ten minutes idle): after a while it is killed.
  for (int i = 0; i < 200 && waitpid(xvfbPid, nullptr, WNOHANG) == 0; ++i) usleep(10000);
  // If the loop above already reaped the child, this returns -1 and the kill is skipped.
  if (waitpid(xvfbPid, nullptr, WNOHANG) == 0) {
    kill(xvfbPid, SIGKILL);
    waitpid(xvfbPid, nullptr, 0);
  }
  xvfbPid = -1;
}

bool TakeScreenshot(const std::string& display, Screenshot& shot, std::string& error,
                    unsigned long window) {
  const std::string path =
      testing::TempDir() + "velonyx_screen_" + std::to_string(getpid()) + ".ppm";
  const std::string which = window ? "-id " + std::to_string(window) : "-root";
  const std::string command =
      "xwd " + which + " -silent -display " + display + " | convert xwd:- ppm:" + path;
  if (std::system(command.c_str()) != 0) {
    error = "screenshot failed: " + command;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string magic = PpmField(in);
  shot.width = std::atoi(PpmField(in).c_str());
  shot.height = std::atoi(PpmField(in).c_str());
  const std::string maxValue = PpmField(in);
  // Exactly one whitespace byte separates the header from the pixels; skipping more could swallow
  // pixel bytes that look like spaces.
  in.get();
  if (!in || magic != "P6" || maxValue != "255" || shot.width <= 0 || shot.height <= 0) {
    error = "screenshot is not an 8-bit PPM";
    return false;
  }
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  in.read(reinterpret_cast<char*>(shot.pixels.data()),
          static_cast<std::streamsize>(shot.pixels.size() * 3));
  // Removed before the length check, so a short file goes too.
  std::remove(path.c_str());
  if (!in) {
    error = "screenshot is short";
    return false;
  }
  return true;
}

ColourBlock FindColour(const Screenshot& shot, Rgb colour) {
  // The bounds start inverted, so the first match sets all four: a lone pixel at (5, 7) gives left
  // = right = 5 and width 1.
  int left = shot.width, top = shot.height, right = -1, bottom = -1;
  long count = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.At(x, y) == colour) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
      }
  // Without a match the inverted bounds would give a negative size, -1280 for a shot 1280 wide.
  if (count == 0) return ColourBlock{};
  return ColourBlock{left, top, right - left + 1, bottom - top + 1, count};
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // A non-zero exit status discards even output already read.
    if (pclose(pipe) != 0) out.clear();
  }
  return out;
}
