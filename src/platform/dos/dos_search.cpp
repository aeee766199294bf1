// Directory search. A search takes the matching entries of the directory
// when it starts; find next hands them out one by one.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/dos_host_entry.h"
#include "platform/dos/dos_name_table.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_short_names.h"

using namespace dos;

namespace {

using Eleven = std::array<char, 11>;

// Pads an 8.3 name or pattern to the eleven characters of a directory entry,
// a '*' filling the rest of its field with '?', as DOS compares them.
Eleven ElevenCharacters(std::string_view name) {
  Eleven out;
  out.fill(' ');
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

bool MatchesPattern(const Eleven& pattern, std::string_view shortName) {
  const Eleven name = ElevenCharacters(shortName);
  for (size_t i = 0; i < name.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

bool MatchesEverything(const Eleven& pattern) {
  return std::all_of(pattern.begin(), pattern.end(), [](char c) { return c == '?'; });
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

}  // namespace

uint16_t DosFindFirst(std::string_view pattern, uint8_t attrMask, DosSearch& search) {
  search = DosSearch{};
  size_t split = pattern.find_last_of("\\:");
  std::string_view dirText = split == std::string_view::npos ? "" : pattern.substr(0, split + 1);
  std::string_view filePart = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
  // A host name (DosHostTarget) is one name, whatever characters it holds.
  const bool byHost = SplitHostTarget(pattern, dirText, filePart);
  // Entries are examined relative to the directory, which saves a path walk each.
  const bool wildcard = !byHost && filePart.find_first_of("*?") != std::string_view::npos;
  const uid_t user = geteuid();
  // `path` reaches the entry from `dirFd`; `hostName` is its own name, which
  // says whether it is hidden.
  auto take = [&](int dirFd, const std::string& path, std::string_view hostName,
                  const std::string& shortName, const EntryStat* seen = nullptr) {
    DosFoundEntry entry{shortName, 0, 0};
    if (EntryAttributes(dirFd, path, hostName, user, entry.attr, entry.size, seen) &&
        WantedByMask(entry.attr, attrMask))
      search.found.push_back(entry);
  };
  if (wildcard) {
    DriveState* drive = nullptr;
    std::vector<PathStep> dirSteps;
    HostDir dir;
    if (uint16_t status = ResolveDirectory(dirText, drive, dirSteps, dir); status != kDosOk)
      return status;
    // A listing shows the directory as it is now, and the names it shows are
    // the ones later calls are held to.
    RememberDirectory(*drive, dirSteps, dir);
    std::vector<ListedName> listed;
    uint16_t status = ListNames(dir, listed);
    if (status != kDosOk) return status == kDosFileNotFound ? kDosPathNotFound : status;
    const Eleven pattern11 = ElevenCharacters(UpperAscii(filePart));
    const bool everything = MatchesEverything(pattern11);
    int dirFd = open(dir.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return kDosPathNotFound;
    search.found.reserve(listed.size());
    for (const ListedName& name : listed)
      if (everything || MatchesPattern(pattern11, *name.shortName))
        take(dirFd, *name.host, *name.host, *name.shortName);
    close(dirFd);
  } else {
    // One name: reached as every file call reaches it.
    ResolvedPath entry;
    if (uint16_t status = ResolveEntry(pattern, entry); status != kDosOk) return status;
    if (filePart.empty() || !entry.found) return kDosFileNotFound;
    take(AT_FDCWD, entry.host, entry.entry.host, entry.entry.shortName, &entry.seen);
  }
  if (search.found.empty()) return wildcard ? kDosNoMoreFiles : kDosFileNotFound;
  TakeFound(search);
  return kDosOk;
}

uint16_t DosFindNext(DosSearch& search) {
  if (search.next >= search.found.size()) return kDosNoMoreFiles;
  TakeFound(search);
  return kDosOk;
}
