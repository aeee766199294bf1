// Opening host files. Every open adds O_NONBLOCK, so that even an entry that
// turned into a FIFO between the check and the open cannot hang the program.
#include "platform/dos/dos_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_sequence.h"
#include "platform/dos/dos_status.h"

namespace dos {
namespace {

constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Keeps `fd` only when it is a regular file.
uint16_t KeepRegular(int& fd, struct stat* opened = nullptr) {
  struct stat own;
  struct stat& st = opened != nullptr ? *opened : own;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return kDosOk;
  close(fd);
  fd = -1;
  return kDosAccessDenied;
}

}  // namespace

bool IsCreatableName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '*' || c == '?' || c == '/' || static_cast<unsigned char>(c) < 0x20;
  });
}

uint16_t OpenRegular(const std::string& host, int flags, int& fd, const EntryStat* seen,
                     struct stat* opened) {
  struct stat st;
  if (seen != nullptr && seen->known) {
    if (!seen->followedOk) return kDosAccessDenied;  // a broken link or a loop
    if (!S_ISREG(seen->followed.st_mode)) return kDosAccessDenied;
  } else if (stat(host.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return kDosAccessDenied;
  } else if (lstat(host.c_str(), &st) == 0) {
    return kDosAccessDenied;  // a broken link or a loop
  } else {
    return StatusFromErrno(errno, (flags & O_ACCMODE) != O_RDONLY);
  }
  fd = open(host.c_str(), (flags & ~O_CREAT) | kOpenFlags);
  if (fd < 0) return StatusFromErrno(errno, (flags & O_ACCMODE) != O_RDONLY);
  return KeepRegular(fd, opened);
}

uint16_t CreateNew(const std::string& host, int& fd) {
  // O_EXCL also refuses a dangling link of that name instead of following it.
  fd = open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
  if (fd < 0) return StatusFromErrno(errno, true);
  return KeepRegular(fd);
}

uint16_t ResolveForWrite(std::string_view name, ResolvedPath& target, FolderCheck check) {
  if (uint16_t status = ResolveEntryToChange(name, target, check); status != kDosOk) return status;
  if (!target.found && !target.byHost && !IsCreatableName(target.last)) return kDosPathNotFound;
  return kDosOk;
}

}  // namespace dos
