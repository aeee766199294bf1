// File calls over host files. Only regular files are ever opened, and always
// without blocking, so a FIFO, socket or device in a directory cannot hang
// the program. Safe writes go to a hidden temporary file beside the target
// that is renamed over it only when every write succeeded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_host_entry.h"
#include "platform/dos/dos_name_table.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_test_hooks.h"

using namespace dos;

namespace {

constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Names DOS cannot create: wildcards and control characters.
bool IsCreatableName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '*' || c == '?' || c == '/' || static_cast<unsigned char>(c) < 0x20;
  });
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Opens a host file that must be regular; a directory or any other kind of
// entry is refused before it is opened.
uint16_t OpenRegular(const std::string& host, int flags, int& fd) {
  struct stat st;
  if (stat(host.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return kDosAccessDenied;
  } else if (lstat(host.c_str(), &st) == 0) {
    return kDosAccessDenied;  // a broken link or a loop: never create through it
  }
  fd = open(host.c_str(), flags | kOpenFlags, 0666);
  if (fd < 0) return StatusFromErrno(errno, (flags & O_ACCMODE) != O_RDONLY);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return kDosAccessDenied;
  }
  return kDosOk;
}

// Resolves a name for writing: an existing regular file or a new name.
uint16_t ResolveForWrite(std::string_view name, ResolvedPath& target) {
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  if (!target.found && !IsCreatableName(target.last)) return kDosPathNotFound;
  return kDosOk;
}

void ForgetHandle(DosFile& file) {
  file = DosFile{};
}

std::string DirectoryOf(const std::filesystem::path& path) {
  return path.parent_path().string();
}

}  // namespace

uint16_t DosOpenRead(DosFile& file, std::string_view name) {
  if (file.handle >= 0) DosDiscard(file);
  ResolvedPath source;
  if (uint16_t status = ResolveEntry(name, source); status != kDosOk) return status;
  if (!source.found) return kDosFileNotFound;
  int fd = -1;
  if (uint16_t status = OpenRegular(source.host, O_RDONLY, fd); status != kDosOk) return status;
  ForgetHandle(file);
  file.handle = fd;
  return kDosOk;
}

uint16_t DosCreate(DosFile& file, std::string_view name) {
  if (file.handle >= 0) DosDiscard(file);
  ResolvedPath target;
  if (uint16_t status = ResolveForWrite(name, target); status != kDosOk) return status;
  int fd = -1;
  uint16_t status = OpenRegular(target.host, O_RDWR | O_CREAT | O_TRUNC, fd);
  if (status != kDosOk) status = OpenRegular(target.host, O_WRONLY | O_CREAT | O_TRUNC, fd);
  if (status != kDosOk) return status;
  if (!target.found) NoteAdded(target.parentHost, target.last);
  ForgetHandle(file);
  file.handle = fd;
  return kDosOk;
}

uint16_t DosCreateSafe(DosFile& file, std::string_view name) {
  if (file.handle >= 0) DosDiscard(file);
  ResolvedPath target;
  if (uint16_t status = ResolveForWrite(name, target); status != kDosOk) return status;
  std::string targetPath = target.host;
  mode_t mode = NewFileMode();
  if (target.found) {
    // Write beside the file a link leads to, so that the link stays a link.
    struct stat st;
    if (stat(target.host.c_str(), &st) != 0) return StatusFromErrno(errno, true);
    if (!S_ISREG(st.st_mode) || access(target.host.c_str(), W_OK) != 0) return kDosAccessDenied;
    char real[PATH_MAX];
    if (realpath(target.host.c_str(), real) == nullptr) return StatusFromErrno(errno, true);
    targetPath = real;
    mode = st.st_mode & 07777;
  }
  std::string pattern = HostJoin(DirectoryOf(targetPath), ".velonyx-XXXXXX");
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return StatusFromErrno(errno, true);
  fchmod(fd, mode);
  NoteTouched(DirectoryOf(targetPath));
  ForgetHandle(file);
  file.handle = fd;
  file.safeWrite = true;
  file.tempPath = pattern;
  file.targetPath = targetPath;
  State& state = GetState();
  file.failAfter = state.injectedWriteFailure;
  state.injectedWriteFailure = -1;
  return kDosOk;
}

uint16_t DosRead(DosFile& file, std::span<uint8_t> buffer, size_t& count) {
  count = 0;
  if (file.handle < 0) return kDosFileNotOpen;
  while (count < buffer.size()) {
    ssize_t got = read(file.handle, buffer.data() + count, buffer.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return StatusFromErrno(errno, false);
    if (got == 0) break;
    count += static_cast<size_t>(got);
  }
  return kDosOk;
}

uint16_t DosWrite(DosFile& file, std::span<const uint8_t> buffer, size_t& count) {
  count = 0;
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.writeFailed) return kDosDiskWriteError;
  size_t allowed = buffer.size();
  if (file.failAfter >= 0) allowed = std::min(allowed, static_cast<size_t>(file.failAfter));
  while (count < allowed) {
    ssize_t put = write(file.handle, buffer.data() + count, allowed - count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      file.writeFailed = true;
      return put < 0 ? StatusFromErrno(errno, true) : kDosDiskWriteError;
    }
    count += static_cast<size_t>(put);
  }
  if (file.failAfter >= 0) file.failAfter -= static_cast<long>(count);
  if (count < buffer.size()) {
    file.writeFailed = true;
    return kDosDiskWriteError;
  }
  return kDosOk;
}

uint16_t DosSeek(DosFile& file, uint32_t offset) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (lseek(file.handle, static_cast<off_t>(offset), SEEK_SET) < 0) return StatusFromErrno(errno);
  return kDosOk;
}

uint16_t DosFileSize(DosFile& file, uint32_t& size) {
  size = 0;
  if (file.handle < 0) return kDosFileNotOpen;
  struct stat st;
  if (fstat(file.handle, &st) != 0) return StatusFromErrno(errno);
  size = DosSizeOf(st.st_size);
  return kDosOk;
}

uint16_t DosClose(DosFile& file) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.safeWrite && file.writeFailed) {
    DosDiscard(file);
    return kDosDiskWriteError;
  }
  int closed = close(file.handle);
  int closeError = errno;
  file.handle = -1;
  if (!file.safeWrite) {
    ForgetHandle(file);
    return closed == 0 ? kDosOk : StatusFromErrno(closeError, true);
  }
  uint16_t status = kDosOk;
  if (closed != 0) {
    status = StatusFromErrno(closeError, true);
  } else if (rename(file.tempPath.c_str(), file.targetPath.c_str()) != 0) {
    status = StatusFromErrno(errno, true);
  }
  if (status != kDosOk)
    unlink(file.tempPath.c_str());
  else
    NoteAdded(DirectoryOf(file.targetPath), file.targetPath.filename().string());
  ForgetHandle(file);
  return status;
}

void DosDiscard(DosFile& file) {
  if (file.handle >= 0) close(file.handle);
  if (file.safeWrite) {
    unlink(file.tempPath.c_str());
    NoteTouched(DirectoryOf(file.targetPath));
  }
  ForgetHandle(file);
}

uint16_t DosErase(std::string_view name) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  if (!target.found) return kDosFileNotFound;
  struct stat st;
  if (lstat(target.host.c_str(), &st) != 0) return StatusFromErrno(errno, true);
  if (S_ISDIR(st.st_mode)) return kDosAccessDenied;
  // DOS refuses to erase a read-only file; the caller clears the attribute first.
  if (S_ISREG(st.st_mode) && access(target.host.c_str(), W_OK) != 0) return kDosAccessDenied;
  if (unlink(target.host.c_str()) != 0) return StatusFromErrno(errno, true);
  NoteRemoved(target.parentHost, target.entry.host);
  return kDosOk;
}

uint16_t DosSetAttr(std::string_view name, uint8_t attr) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  if (!target.found) return kDosFileNotFound;
  struct stat st;
  if (stat(target.host.c_str(), &st) != 0) return StatusFromErrno(errno, true);
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return kDosAccessDenied;
  mode_t mode = st.st_mode & 07777;
  mode = (attr & kAttrReadOnly) != 0 ? mode & ~0222 : mode | S_IWUSR;
  if (chmod(target.host.c_str(), mode) != 0) return StatusFromErrno(errno, true);
  return kDosOk;
}

uint16_t DosGetAttr(std::string_view name, uint8_t& attr) {
  attr = 0;
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  uint32_t size = 0;
  if (!target.found || !EntryAttributes(AT_FDCWD, target.host, target.entry.host, attr, size))
    return kDosFileNotFound;
  return kDosOk;
}

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  DosFile file;
  if (DosOpenRead(file, name) != kDosOk) return false;
  return DosClose(file) == kDosOk;
}

bool DosSameFile(std::string_view a, std::string_view b) {
  ResolvedPath first, second;
  if (ResolveEntry(a, first) != kDosOk || ResolveEntry(b, second) != kDosOk) return false;
  if (!first.found || !second.found) return false;
  return SameHostEntry(first.host, second.host);
}

void DosInjectWriteFailure(long bytes) {
  GetState().injectedWriteFailure = bytes;
}
