// New files through unnamed temporaries (O_TMPFILE), linked in when complete.
#include "platform/host_new_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/host_files.h"

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(wrote));
  }
  return true;
}

// Gives the unnamed file `fd` the name `name` in `dir`; fails with EEXIST
// when the name is taken. Linking a file by its handle alone needs a
// privilege most users lack; its /proc name serves everyone else.
int LinkIn(int fd, int dir, const std::string& name) {
  static std::atomic<bool> byHandle{true};
  if (byHandle.load(std::memory_order_relaxed)) {
    if (linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return -1;
    byHandle = false;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW);
}

}  // namespace

bool HostOpenFolder(const std::string& path, HostFolder& folder) {
  HostCloseFolder(folder);
  folder.path = path;
  folder.fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return folder.fd >= 0;
}

void HostCloseFolder(HostFolder& folder) {
  if (folder.fd >= 0) close(folder.fd);
  folder.fd = -1;
}

int HostUnnamedFile(const std::string& path, std::span<const uint8_t> bytes) {
  static const bool procFds = access("/proc/self/fd", X_OK) == 0;
  if (!procFds) return -1;
  const int fd = open(path.empty() ? "." : path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0 && !WriteAll(fd, bytes)) {
    close(fd);
    return -1;
  }
  return fd;
}

void HostDropFile(int file) {
  if (file >= 0) close(file);
}

HostCreate HostLinkFile(HostFolder& folder, int file, const std::string& name) {
  if (folder.fd < 0) {
    close(file);
    return HostCreate::Failed;
  }
  if (LinkIn(file, folder.fd, name) != 0) {
    const int err = errno;
    close(file);
    return err == EEXIST ? HostCreate::Exists : HostCreate::Failed;
  }
  if (close(file) != 0) {
    // The content may not have reached the disk: the new name goes again.
    unlinkat(folder.fd, name.c_str(), 0);
    return HostCreate::Failed;
  }
  return HostCreate::Created;
}

HostCreate HostCreateFile(HostFolder& folder, const std::string& name,
                          std::span<const uint8_t> bytes) {
  if (folder.fd < 0) return HostCreate::Failed;
  const int fd = HostUnnamedFile(folder.path, bytes);
  if (fd >= 0) return HostLinkFile(folder, fd, name);
  // No unnamed file (the folder's file system has none, or the writing
  // failed): a named temporary renamed into place when complete, never over
  // an existing file.
  const std::string path = (folder.path.empty() ? std::string(".") : folder.path) + "/" + name;
  switch (HostReplaceFile(path, bytes, false, HostFileId{})) {
    case HostWrite::Written:
      return HostCreate::Created;
    case HostWrite::Exists:
      return HostCreate::Exists;
    default:
      return HostCreate::Failed;
  }
}
