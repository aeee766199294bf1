// The safe replace: an unnamed temporary linked in at the end (or, where the
// host has no unnamed files, a named hidden one renamed at the end), the
// final mode from the start, the flushes that make a replace and a move
// survive a power cut, and the protected-symlinks rule for a link that
// stands where the target goes. Thread-safe: the converter writes several
// files at once.
#include "platform/safe_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <random>
#include <set>
#include <string_view>

#include "platform/test_hooks.h"

namespace {

constexpr std::string_view kTempPrefix = ".velonyx-";
constexpr std::string_view kTempLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTempRandomLetters = 6;
// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;

std::atomic<bool> unnamedAllowed{true};
std::atomic<bool> failNextNaming{false};

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string RandomTempName() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name(kTempPrefix);
  uint64_t bits = random();
  for (size_t i = 0; i < kTempRandomLetters; ++i, bits /= kTempLetters.size())
    name += kTempLetters[bits % kTempLetters.size()];
  return name;
}

bool IsTempName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandomLetters || !name.starts_with(kTempPrefix))
    return false;
  for (char c : name.substr(kTempPrefix.size()))
    if (kTempLetters.find(c) == std::string_view::npos) return false;
  return true;
}

// Whether a write may follow the link at `link` (whose own status is `st`):
// only when it belongs to the user or to the folder's owner, the links the
// kernel's protected-symlinks rule follows in a sticky shared folder. The
// same holds in every folder: in one that other users may write to without
// the sticky bit (a group's folder, a world-writable one), a link of theirs
// could lead the write to any file of the user.
bool MayFollowLink(const std::string& link, const struct stat& st) {
  struct stat dir;
  if (stat(DirectoryOf(link).c_str(), &dir) != 0) return false;
  return st.st_uid == geteuid() || st.st_uid == dir.st_uid;
}

// Follows the links standing at `path`, each only where MayFollowLink allows.
// `resolved` is the last entry reached; `exists` whether it is there at all.
ReplaceResult ResolveTarget(const std::string& path, std::string& resolved, struct stat& st,
                            bool& exists, int& error) {
  resolved = path;
  exists = false;
  for (int hops = 0;; ++hops) {
    if (lstat(resolved.c_str(), &st) != 0) {
      error = errno;
      if (error != ENOENT) return ReplaceResult::kFailed;
      // Nothing there; a link leading nowhere is no place to write either.
      return hops == 0 ? ReplaceResult::kOk : ReplaceResult::kFailed;
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (hops == kMaxLinkHops) {
      error = ELOOP;
      return ReplaceResult::kFailed;
    }
    if (!MayFollowLink(resolved, st)) {
      error = EACCES;
      return ReplaceResult::kLinkRefused;
    }
    char to[PATH_MAX];
    const ssize_t length = readlink(resolved.c_str(), to, sizeof to - 1);
    if (length <= 0) {
      error = length == 0 ? ENOENT : errno;
      return ReplaceResult::kFailed;
    }
    const std::string next(to, static_cast<size_t>(length));
    resolved = next.front() == '/' ? next : Join(DirectoryOf(resolved), next);
  }
  exists = true;
  if (!S_ISREG(st.st_mode)) {
    error = EISDIR;
    return ReplaceResult::kNotFile;
  }
  return ReplaceResult::kOk;
}

// A file without a name in `dir`; -1 where the host cannot make one or link
// it in later (no /proc to link it through).
int CreateUnnamed(const std::string& dir, mode_t mode) {
  static const bool procFds = access("/proc/self/fd", X_OK) == 0;
  if (!procFds || !unnamedAllowed) return -1;
  return open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives the unnamed file `fd` the name `to`, only when nothing is called `to`
// yet (EEXIST otherwise).
int LinkUnnamed(int fd, const std::string& to) {
  // By the handle alone where the kernel allows it (a privilege most users
  // lack): no path to walk. Else through the handle's /proc name.
  static std::atomic<bool> byHandle{true};
  if (byHandle.load(std::memory_order_relaxed)) {
    if (linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM && errno != EINVAL) return -1;
    byHandle = false;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
}

// Removes hidden temporaries of this program's pattern that a replace killed
// before it finished left in `dir`: those of this user that no running
// replace holds locked. Each folder is looked at once per run.
void RemoveStaleTemporaries(const std::string& dir) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    std::lock_guard lock(mutex);
    if (!swept.insert(dir).second) return;
  }
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) return;
  const int dirFd = dirfd(stream);
  while (dirent* entry = readdir(stream)) {
    if (!IsTempName(entry->d_name)) continue;
    const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        HostFileIdIn(named) == HostFileIdIn(held))
      unlinkat(dirFd, entry->d_name, 0);
    close(fd);
  }
  closedir(stream);
}

// Creates a new hidden temporary of a random name in `dir`, locked while this
// replace holds it so that no sweep takes it for a stale one.
int CreateNamed(const std::string& dir, mode_t mode, std::string& path) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    path = Join(dir, RandomTempName());
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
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

// Gives an unnamed temporary that replaces an existing file a hidden name
// first: a link cannot replace a name, a rename can.
bool LinkUnnamedOver(int fd, const std::string& target) {
  const std::string dir = DirectoryOf(target);
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string hidden = Join(dir, RandomTempName());
    if (LinkUnnamed(fd, hidden) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (rename(hidden.c_str(), target.c_str()) == 0) return true;
    const int err = errno;
    unlink(hidden.c_str());
    errno = err;
    return false;
  }
  errno = EEXIST;
  return false;
}

bool NamingFails() {
  if (!failNextNaming.exchange(false)) return false;
  errno = EIO;
  return true;
}

// Names the temporary; the handle is still open for an unnamed one, which
// is linked in through it.
bool PutInPlace(PendingReplace& pending, int fd) {
  if (NamingFails()) return false;
  if (pending.temp.empty())
    return pending.existed ? LinkUnnamedOver(fd, pending.target)
                           : LinkUnnamed(fd, pending.target) == 0;
  return (pending.existed ? rename(pending.temp.c_str(), pending.target.c_str())
                          : RenameNoReplace(pending.temp, pending.target)) == 0;
}

void FlushFolder(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

HostFileId HostFileIdIn(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool HostFileIdOf(const std::string& path, HostFileId& id) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  id = HostFileIdIn(st);
  return true;
}

ReplaceResult BeginReplace(const std::string& path, const ReplaceRequest& request,
                           PendingReplace& pending, int& fd) {
  fd = -1;
  pending = PendingReplace{};
  pending.durability = request.durability;
  struct stat st;
  ReplaceResult result = ReplaceResult::kOk;
  if (request.expectNew)
    pending.target = path;
  else
    result = ResolveTarget(path, pending.target, st, pending.existed, pending.error);
  if (result != ReplaceResult::kOk) return result;
  // 0666: the host takes the umask off a new file itself.
  mode_t mode = 0666;
  if (pending.existed) {
    if (!request.mayReplace) return ReplaceResult::kExists;
    if (request.notSameAs != nullptr && HostFileIdIn(st) == *request.notSameAs)
      return ReplaceResult::kSameFile;
    // A read-only target is replaced only by one who could make it writable,
    // as DOS clears the attribute before replacing; its own mode stays.
    if (access(pending.target.c_str(), W_OK) != 0 && st.st_uid != geteuid() && geteuid() != 0) {
      pending.error = EACCES;
      return ReplaceResult::kFailed;
    }
    // Its permission bits, writable by the owner; never set-id bits.
    mode = (st.st_mode & 0777) | S_IWUSR;
  }
  const std::string dir = DirectoryOf(pending.target);
  // Created 0600 when the mode must be exact whatever the umask, and set at
  // once, before the file holds a byte or has a name.
  const mode_t createMode = pending.existed ? 0600 : mode;
  fd = CreateUnnamed(dir, createMode);
  if (fd >= 0) {
    // An unnamed file replacing an existing one has a hidden name for the
    // instant before its rename: it is held locked against another run's
    // sweep, and one a kill left there goes now. A new file's temporary
    // gets no name but the target's, so nobody could take it for stale.
    if (pending.existed) {
      flock(fd, LOCK_EX | LOCK_NB);
      RemoveStaleTemporaries(dir);
    }
  } else {
    RemoveStaleTemporaries(dir);
    fd = CreateNamed(dir, createMode, pending.temp);
  }
  if (fd < 0) {
    pending.error = errno;
    return ReplaceResult::kFailed;
  }
  // The owner and group stay as well where the host lets them: root gives the
  // file back to its owner (a run with sudo over a user's files), a user
  // keeps a group of theirs; elsewhere the new file is the user's.
  if (pending.existed)
    (void)!fchown(fd, geteuid() == 0 ? st.st_uid : static_cast<uid_t>(-1), st.st_gid);
  if (pending.existed && fchmod(fd, mode) != 0) {
    pending.error = errno;
    AbandonReplace(pending, fd);
    fd = -1;
    return ReplaceResult::kFailed;
  }
  return ReplaceResult::kOk;
}

ReplaceResult CompleteReplace(PendingReplace& pending, int fd) {
  const bool move = pending.durability == Durability::kMoveTarget;
  const bool named = !pending.temp.empty();
  int err = 0;
  bool ok = !((pending.existed || move) && fdatasync(fd) != 0);
  if (!ok) err = errno;
  if (named && close(fd) != 0 && ok) {  // a named temporary closes before its rename
    err = errno;
    ok = false;
  }
  if (ok && !PutInPlace(pending, fd)) {
    err = errno;
    ok = false;
  }
  if (!named && close(fd) != 0 && ok) {
    // An unnamed file was named through its handle: a close that fails now
    // may have lost content, so a new name goes again.
    err = errno;
    if (!pending.existed) unlink(pending.target.c_str());
    ok = false;
  }
  pending.error = err;
  if (!ok) {
    if (named) unlink(pending.temp.c_str());
    return err == EEXIST ? ReplaceResult::kExists : ReplaceResult::kFailed;
  }
  if (move) FlushFolder(DirectoryOf(pending.target));
  return ReplaceResult::kOk;
}

void AbandonReplace(PendingReplace& pending, int fd) {
  if (fd >= 0) close(fd);
  if (!pending.temp.empty()) unlink(pending.temp.c_str());
  pending.temp.clear();
}

void SafeReplaceUseUnnamedTemporaries(bool use) {
  unnamedAllowed = use;
}

void SafeReplaceFailNextNaming(bool fail) {
  failNextNaming = fail;
}
