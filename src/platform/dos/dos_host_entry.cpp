// Attributes from a host entry's kind and mode bits, sizes cut to 32 bits,
// and the one test of whether two paths reach the same entry. Entries are
// only examined with stat, never opened.
#include "platform/dos/dos_host_entry.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/dos.h"

namespace dos {
namespace {

// The user's groups, asked again only when the user changed (a test's child
// process that dropped its privileges).
bool InGroup(gid_t group) {
  static uid_t askedFor = static_cast<uid_t>(-1);
  static std::vector<gid_t> groups;
  if (askedFor != geteuid()) {
    askedFor = geteuid();
    groups.assign(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)), 0);
    groups.resize(static_cast<size_t>(
        std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    groups.push_back(getegid());
  }
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether the user may write a file, from its mode bits alone: a search
// examines thousands of entries and must not spend a call on each.
bool WritableByUser(const struct stat& st, uid_t user) {
  if (user == 0) return true;
  if (st.st_uid == user) return (st.st_mode & S_IWUSR) != 0;
  if (InGroup(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

// Asked once per file system: a mount rarely changes between read-only and writable.
bool MountReadOnly(dev_t device, int dirFd, const std::string& path) {
  static std::unordered_map<dev_t, bool> known;
  if (auto it = known.find(device); it != known.end()) return it->second;
  bool readOnly = false;
  int fd = openat(dirFd, path.c_str(), O_PATH | O_CLOEXEC);
  struct statvfs fs;
  if (fd >= 0 && fstatvfs(fd, &fs) == 0) readOnly = (fs.f_flag & ST_RDONLY) != 0;
  if (fd >= 0) close(fd);
  known[device] = readOnly;
  return readOnly;
}

}  // namespace

uint32_t DosSizeOf(off_t hostSize) {
  return hostSize >= static_cast<off_t>(0x100000000LL) ? kSizeTooLarge
                                                       : static_cast<uint32_t>(hostSize);
}

bool EntryAttributes(int dirFd, const std::string& path, std::string_view hostName, uid_t user,
                     uint8_t& attr, uint32_t& size, const EntryStat* seen) {
  attr = 0;
  size = 0;
  struct stat st;
  bool usable = true;  // false: a broken link or a link loop, still an entry of no usable kind
  if (seen != nullptr && seen->known) {
    st = seen->followed;
    usable = seen->followedOk;
  } else if (fstatat(dirFd, path.c_str(), &st, 0) != 0) {
    if (fstatat(dirFd, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    usable = false;
  }
  if (!usable) {
    attr = kAttrSystem;
  } else if (S_ISDIR(st.st_mode)) {
    attr = kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    attr = kAttrArchive;
    if (!WritableByUser(st, user) || MountReadOnly(st.st_dev, dirFd, path)) attr |= kAttrReadOnly;
    size = DosSizeOf(st.st_size);
  } else {
    attr = kAttrSystem;
  }
  if (!hostName.empty() && hostName.front() == '.') attr |= kAttrHidden;
  return true;
}

bool SameHostEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsEnterableDirectory(const std::string& host) {
  return IsDirectory(host) && access(host.c_str(), X_OK) == 0;
}

}  // namespace dos
