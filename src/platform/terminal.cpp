#include "platform/terminal.h"

#include <fcntl.h>
#include <unistd.h>

bool StderrIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

void KeepStandardStreamsOpen() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    // The lowest free number is this one: the ones below are open already.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}
