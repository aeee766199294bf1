// Host files by path: one open for a read, a safe replace for a write.
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

HostFileId IdOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// The mode of a new file: what the umask leaves of rw-rw-rw-. Read once; the
// umask is set back at once, before any other thread could create a file.
mode_t NewFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(022);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

// Renames `from` to `to` only when nothing is called `to` yet; as the DOS
// layer's replace does, with fallbacks for file systems without the flag.
int RenameNoReplace(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(from, to) == 0) {
    unlink(from);
    return 0;
  }
  if (errno == EEXIST) return -1;
  struct stat st;
  if (lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to);
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(wrote));
  }
  return true;
}

}  // namespace

HostRead HostReadFile(const std::string& path, std::span<uint8_t> into, size_t& count,
                      uint64_t& size, HostFileId& id) {
  count = 0;
  size = 0;
  // O_NONBLOCK: a named pipe opens at once and is then refused as no file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? HostRead::Missing : HostRead::Failed;
  struct stat st;
  HostRead result = HostRead::Read;
  if (fstat(fd, &st) != 0)
    result = HostRead::Failed;
  else if (S_ISDIR(st.st_mode))
    result = HostRead::Directory;
  else if (!S_ISREG(st.st_mode))
    result = HostRead::NotRegular;
  if (result == HostRead::Read) {
    size = static_cast<uint64_t>(st.st_size);
    id = IdOf(st);
    while (count < into.size()) {
      const ssize_t got = read(fd, into.data() + count, into.size() - count);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) result = HostRead::Failed;
      if (got <= 0) break;
      count += static_cast<size_t>(got);
    }
  }
  close(fd);
  return result;
}

HostWrite HostReplaceFile(const std::string& path, std::span<const uint8_t> bytes,
                          bool replaceExisting, const HostFileId& notSameAs) {
  std::string targetPath = path;
  mode_t mode = NewFileMode();
  struct stat st;
  const bool existed = lstat(path.c_str(), &st) == 0;
  if (existed) {
    if (!replaceExisting) return HostWrite::Exists;
    if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0) return HostWrite::Failed;
    if (!S_ISREG(st.st_mode)) return HostWrite::Directory;
    if (IdOf(st) == notSameAs) return HostWrite::SameAsRead;
    // Write beside the file a link leads to, so that the link stays a link.
    char real[PATH_MAX];
    if (realpath(path.c_str(), real) == nullptr) return HostWrite::Failed;
    targetPath = real;
    mode = static_cast<mode_t>((st.st_mode & 07777) | S_IWUSR);
  } else if (errno != ENOENT) {
    return HostWrite::Failed;
  }

  std::string temp = DirectoryOf(targetPath) + "/.velonyx-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return HostWrite::Failed;
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes);
  ok = close(fd) == 0 && ok;
  if (ok) {
    // A target that was not there when the replace began must not have been
    // created meanwhile by someone else: that file was never asked about.
    if ((existed ? rename(temp.c_str(), targetPath.c_str())
                 : RenameNoReplace(temp.c_str(), targetPath.c_str())) == 0)
      return HostWrite::Written;
    const int err = errno;
    unlink(temp.c_str());
    return err == EEXIST ? HostWrite::Exists : HostWrite::Failed;
  }
  unlink(temp.c_str());
  return HostWrite::Failed;
}
