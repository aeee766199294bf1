/*
 * Fills gaps in the standard descriptors, and keeps the first output error so that the last flush
 * can report it with its reason.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool StderrIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

void KeepStandardStreamsOpen() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // F_GETFD fails on a descriptor that is not open.
    if (fcntl(fd, F_GETFD) != -1) continue;
    // The lowest free number is this one: the ones below are open already.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

namespace {
int firstOutputError = 0;
}

void NoteStandardOutputError(int error) {
  if (firstOutputError == 0) firstOutputError = error;
}

bool ReportLostStandardOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0) NoteStandardOutputError(errno);
  // The stream's error flag also shows a failed write that nobody noted; without a number the
  // message says "output lost".
  if (std::ferror(stdout) == 0 && firstOutputError == 0) return false;
  std::fprintf(stderr, "velonyx: write error: %s\n",
               firstOutputError != 0 ? std::strerror(firstOutputError) : "output lost");
  return true;
}
