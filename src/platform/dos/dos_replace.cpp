// The safe replace every writer and the copy go through: the new content goes
// to a hidden temporary file in the target's directory, which is renamed over
// the target only once it is complete. Until then, and whenever anything
// fails, the target keeps its content and its attributes. A new file is
// written, where the host allows it, to a temporary file without a name that
// is linked in under the target's name once complete: nothing is left behind
// by a failure or a crash, and creating and renaming a named file costs more.
#include "platform/dos/dos_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <utility>

#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_name_table.h"
#include "platform/dos/dos_open.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/dos_test_hooks.h"

using namespace dos;

namespace {

std::string DirectoryOf(const std::filesystem::path& path) {
  return path.parent_path().string();
}

// Renames `from` to `to` only when nothing is called `to` yet.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link fails on an existing name too.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return -1;
  // Nor hard links (FAT): look, then rename.
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
}

// Creates a new hidden file of a random name in `dir`, as mkostemp does, but
// with `mode` (less the umask) from the start, which saves asking the umask
// and changing the mode afterwards. -1 with errno on failure.
int CreateTemporary(const std::string& dir, mode_t mode, std::string& path) {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kAttempts = 100;
  constexpr size_t kRandomLetters = 6;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = ".velonyx-";
    uint64_t bits = random();
    for (size_t i = 0; i < kRandomLetters; ++i, bits /= kLetters.size())
      name += kLetters[bits % kLetters.size()];
    path = HostJoin(dir, name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A file without a name in `dir`, to be linked in by LinkTemporary; -1 where
// the host cannot make one (an older kernel, a file system without it, no
// /proc to link it in through).
int CreateUnnamedTemporary(const std::string& dir, mode_t mode) {
  static const bool procFds = access("/proc/self/fd", X_OK) == 0;
  if (!procFds) return -1;
  return open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives the unnamed file `fd` the name `to`, only when nothing is called `to`
// yet (EEXIST otherwise).
int LinkTemporary(int fd, const std::string& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
}

// The test hook's failure of the step that names the file (a rename or link).
bool NamingFails() {
  State& state = GetState();
  if (!state.injectedRenameFailure) return false;
  state.injectedRenameFailure = false;
  errno = EIO;
  return true;
}

// Closes the finished temporary and gives it the target's name; false, with
// `err`, when the target must stay as it was.
bool PutInPlace(DosFile& file, int& err) {
  const int fd = std::exchange(file.handle, -1);
  if (file.tempPath.empty()) {
    // An unnamed file is linked in through its handle, so before it is closed.
    bool linked = !NamingFails() && LinkTemporary(fd, file.targetPath.string()) == 0;
    err = errno;
    if (close(fd) != 0 && linked) {
      // The content may not have reached the disk: the new name goes again.
      err = errno;
      unlink(file.targetPath.c_str());
      linked = false;
    }
    return linked;
  }
  if (close(fd) != 0) {
    err = errno;
    return false;
  }
  // A target that was not there when the replace began must not have been
  // created meanwhile by someone else: that file was never asked about.
  const bool renamed =
      !NamingFails() && (file.targetExisted
                             ? rename(file.tempPath.c_str(), file.targetPath.c_str()) == 0
                             : RenameNoReplace(file.tempPath, file.targetPath) == 0);
  err = errno;
  return renamed;
}

}  // namespace

uint16_t DosReplaceFile(DosFile& file, std::string_view name, std::string_view notSameAs) {
  if (file.handle >= 0) DosDiscard(file);
  ResolvedPath target;
  if (uint16_t status = ResolveForWrite(name, target); status != kDosOk) return status;
  DosFile replace;
  replace.replacing = true;
  replace.targetExisted = target.found;
  std::string targetPath = target.host;
  // A new file takes 0666 less the umask, which the host applies itself.
  mode_t mode = 0666;
  bool setMode = false;
  if (target.found) {
    if (!notSameAs.empty() && DosSameFile(name, notSameAs)) return kDosAccessDenied;
    struct stat st;
    if (target.seen.known) {
      if (!target.seen.followedOk) return kDosAccessDenied;  // a broken link or a loop
      st = target.seen.followed;
    } else if (stat(target.host.c_str(), &st) != 0) {
      return StatusFromErrno(errno, true);
    }
    if (!S_ISREG(st.st_mode)) return kDosAccessDenied;
    // Write beside the file a link leads to, so that the link stays a link.
    char real[PATH_MAX];
    if (realpath(target.host.c_str(), real) == nullptr) return StatusFromErrno(errno, true);
    targetPath = real;
    replace.targetMode = st.st_mode & 07777;
    mode = static_cast<mode_t>(replace.targetMode) | S_IWUSR;
    setMode = true;  // the target's own bits, whatever the umask
    // Read-only is cleared only when it is set: the target must be one the
    // user may make writable, as DOS clears the attribute before replacing.
    if (access(targetPath.c_str(), W_OK) != 0) {
      if (chmod(targetPath.c_str(), mode) != 0) return StatusFromErrno(errno, true);
      replace.targetModeChanged = true;
    }
  }
  std::string tempPath;
  int fd = target.found ? -1 : CreateUnnamedTemporary(DirectoryOf(targetPath), mode);
  if (fd < 0) fd = CreateTemporary(DirectoryOf(targetPath), setMode ? 0600 : mode, tempPath);
  if (fd < 0) {
    uint16_t status = StatusFromErrno(errno, true);
    if (replace.targetModeChanged) chmod(targetPath.c_str(), replace.targetMode);
    return status;
  }
  if (setMode) fchmod(fd, mode);
  replace.handle = fd;
  replace.tempPath = tempPath;
  replace.targetPath = targetPath;
  State& state = GetState();
  replace.failAfter = state.injectedWriteFailure;
  state.injectedWriteFailure = -1;
  file = replace;
  return kDosOk;
}

namespace dos {

uint16_t FinishReplace(DosFile& file) {
  if (file.writeFailed) {
    AbandonReplace(file);
    return kDosDiskWriteError;
  }
  int err = 0;
  if (!PutInPlace(file, err)) {
    AbandonReplace(file);
    return StatusFromErrno(err, true);
  }
  NoteAdded(DirectoryOf(file.targetPath), file.targetPath.filename().string());
  file = DosFile{};
  return kDosOk;
}

void AbandonReplace(DosFile& file) {
  if (file.handle >= 0) close(file.handle);
  if (!file.tempPath.empty()) unlink(file.tempPath.c_str());
  if (file.targetModeChanged) chmod(file.targetPath.c_str(), file.targetMode);
  file = DosFile{};
}

}  // namespace dos

void DosInjectWriteFailure(long bytes) {
  GetState().injectedWriteFailure = bytes;
}

void DosInjectReadFailure(long bytes) {
  GetState().injectedReadFailure = bytes;
}

void DosInjectRenameFailure(bool fail) {
  GetState().injectedRenameFailure = fail;
}
