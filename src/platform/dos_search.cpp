// Directory search and attributes. A search takes the matching entries of the
// directory when it starts; find next hands them out one by one. Entries are
// only examined with stat, never opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/dos_host.h"

using namespace dos;

namespace {

constexpr uint32_t kSizeTooLarge = 0xFFFFFFFF;

// Pads an 8.3 name or pattern to the eleven characters of a directory entry,
// a '*' filling the rest of its field with '?', as DOS compares them.
std::string ElevenCharacters(std::string_view name) {
  std::string out(11, ' ');
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  auto fill = [&out](std::string_view part, size_t from, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (size_t j = i; j < width; ++j) out[from + j] = '?';
        return;
      }
      out[from + i] = part[i];
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return out;
}

bool MatchesPattern(const std::string& pattern11, std::string_view shortName) {
  std::string name11 = ElevenCharacters(shortName);
  for (size_t i = 0; i < 11; ++i)
    if (pattern11[i] != '?' && pattern11[i] != name11[i]) return false;
  return true;
}

// Hidden, system and directory entries come only when the mask asks for them.
bool WantedByMask(uint8_t attr, uint8_t mask) {
  constexpr uint8_t kSelective = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (attr & kSelective & ~mask) == 0;
}

void TakeFound(DosSearch& search) {
  const DosFoundEntry& entry = search.found[search.next++];
  search.name = entry.name;
  search.attr = entry.attr;
  search.size = entry.size;
}

bool InGroup(gid_t group) {
  static const std::vector<gid_t> groups = [] {
    std::vector<gid_t> list(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    list.resize(
        static_cast<size_t>(std::max(getgroups(static_cast<int>(list.size()), list.data()), 0)));
    list.push_back(getegid());
    return list;
  }();
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether the user may write a file, from its mode bits alone: a search
// examines thousands of entries and must not spend a call on each.
bool WritableByUser(const struct stat& st) {
  static const uid_t user = geteuid();
  if (user == 0) return true;
  if (st.st_uid == user) return (st.st_mode & S_IWUSR) != 0;
  if (InGroup(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

}  // namespace

namespace dos {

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

bool EntryAttributes(int dirFd, const std::string& path, std::string_view hostName, uint8_t& attr,
                     uint32_t& size) {
  attr = 0;
  size = 0;
  struct stat st;
  if (fstatat(dirFd, path.c_str(), &st, 0) != 0) {
    // A broken link or a link loop is still an entry, of no usable kind.
    if (fstatat(dirFd, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    attr = kAttrSystem;
  } else if (S_ISDIR(st.st_mode)) {
    attr = kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    attr = kAttrArchive;
    if (!WritableByUser(st) || MountReadOnly(st.st_dev, dirFd, path)) attr |= kAttrReadOnly;
    size = st.st_size >= 0x100000000LL ? kSizeTooLarge : static_cast<uint32_t>(st.st_size);
  } else {
    attr = kAttrSystem;
  }
  if (!hostName.empty() && hostName.front() == '.') attr |= kAttrHidden;
  return true;
}

}  // namespace dos

uint16_t DosFindFirst(std::string_view pattern, uint8_t attrMask, DosSearch& search) {
  search = DosSearch{};
  size_t split = pattern.find_last_of("\\:");
  std::string_view dirText = split == std::string_view::npos ? "" : pattern.substr(0, split + 1);
  std::string_view filePart = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
  DriveState* drive = nullptr;
  std::vector<PathStep> dirSteps;
  if (uint16_t status = ResolveDirectory(dirText, drive, dirSteps); status != kDosOk) return status;
  std::string dir = HostPathOf(*drive, dirSteps);

  std::vector<PathStep> candidates;
  bool wildcard = filePart.find_first_of("*?") != std::string_view::npos;
  if (wildcard) {
    uint16_t status = ListNames(dir, candidates);
    if (status != kDosOk) return status == kDosFileNotFound ? kDosPathNotFound : status;
    std::string pattern11 = ElevenCharacters(UpperAscii(filePart));
    std::erase_if(candidates,
                  [&](const PathStep& step) { return !MatchesPattern(pattern11, step.shortName); });
  } else {
    PathStep found;
    uint16_t status = filePart.empty() ? kDosFileNotFound : LookupName(dir, filePart, found);
    if (status != kDosOk) return status;
    candidates.push_back(found);
  }

  // Entries are examined relative to the directory, which saves a path walk each.
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) dirFd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return kDosPathNotFound;
  for (const PathStep& step : candidates) {
    DosFoundEntry entry{step.shortName, 0, 0};
    if (!EntryAttributes(dirFd, step.host, step.host, entry.attr, entry.size)) continue;
    if (WantedByMask(entry.attr, attrMask)) search.found.push_back(entry);
  }
  close(dirFd);
  if (search.found.empty()) return wildcard ? kDosNoMoreFiles : kDosFileNotFound;
  TakeFound(search);
  return kDosOk;
}

uint16_t DosFindNext(DosSearch& search) {
  if (search.next >= search.found.size()) return kDosNoMoreFiles;
  TakeFound(search);
  return kDosOk;
}
