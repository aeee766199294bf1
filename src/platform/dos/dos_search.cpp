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

}  // namespace

struct DosSearchState {
  uint8_t attrMask = 0;
  uid_t user = 0;
  // One exact name: the entry, found when the search started.
  bool single = false;
  DosFoundEntry found;
  // A pattern: the listing, with the entries not yet reached.
  Eleven pattern{};
  bool everything = false;
  std::vector<const NameEntry*> listed;
  size_t next = 0;
  int dirFd = -1;  // entries are examined relative to the folder

  DosSearchState() = default;
  DosSearchState(const DosSearchState&) = delete;
  DosSearchState& operator=(const DosSearchState&) = delete;
  ~DosSearchState() {
    if (dirFd >= 0) close(dirFd);
  }
};

namespace {

// The next entry of a pattern search that matches and that the mask wants.
bool TakeNext(DosSearch& search) {
  DosSearchState& state = *search.state;
  while (state.next < state.listed.size()) {
    const NameEntry& entry = *state.listed[state.next++];
    if (!state.everything && !MatchesPattern(state.pattern, entry.Short())) continue;
    const std::string host(entry.Host());
    uint8_t attr = 0;
    uint32_t size = 0;
    if (!EntryAttributes(state.dirFd, host, host, state.user, attr, size) ||
        !WantedByMask(attr, state.attrMask))
      continue;
    search.name = std::string(entry.Short());
    search.attr = attr;
    search.size = size;
    return true;
  }
  return false;
}

}  // namespace

uint16_t DosFindFirst(std::string_view pattern, uint8_t attrMask, DosSearch& search) {
  search = DosSearch{};
  size_t split = pattern.find_last_of("\\:");
  std::string_view dirText = split == std::string_view::npos ? "" : pattern.substr(0, split + 1);
  std::string_view filePart = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
  // A host name (DosHostTarget) is one name, whatever characters it holds.
  const bool byHost = SplitHostTarget(pattern, dirText, filePart);
  const bool wildcard = !byHost && filePart.find_first_of("*?") != std::string_view::npos;
  search.state = std::make_shared<DosSearchState>();
  DosSearchState& state = *search.state;
  state.attrMask = attrMask;
  state.user = geteuid();
  if (!wildcard) {
    // One name: reached as every file call reaches it.
    ResolvedPath entry;
    if (uint16_t status = ResolveEntry(pattern, entry); status != kDosOk) return status;
    if (filePart.empty() || !entry.found) return kDosFileNotFound;
    DosFoundEntry& found = state.found;
    found.name = entry.entry.shortName;
    if (!EntryAttributes(AT_FDCWD, entry.host, entry.entry.host, state.user, found.attr,
                         found.size, &entry.seen) ||
        !WantedByMask(found.attr, attrMask))
      return kDosFileNotFound;
    state.single = true;
    search.name = found.name;
    search.attr = found.attr;
    search.size = found.size;
    return kDosOk;
  }
  DriveState* drive = nullptr;
  std::vector<PathStep> dirSteps;
  HostDir dir;
  if (uint16_t status = ResolveDirectory(dirText, drive, dirSteps, dir); status != kDosOk)
    return status;
  // A listing shows the directory as it is now, and the names it shows are
  // the ones later calls are held to.
  RememberDirectory(*drive, dirSteps, dir);
  uint16_t status = ListNames(dir, state.listed);
  if (status != kDosOk) return status == kDosFileNotFound ? kDosPathNotFound : status;
  state.pattern = ElevenCharacters(UpperAscii(filePart));
  state.everything = MatchesEverything(state.pattern);
  state.dirFd = open(dir.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (state.dirFd < 0) return kDosPathNotFound;
  return TakeNext(search) ? kDosOk : kDosNoMoreFiles;
}

uint16_t DosFindNext(DosSearch& search) {
  if (!search.state || search.state->single) return kDosNoMoreFiles;
  return TakeNext(search) ? kDosOk : kDosNoMoreFiles;
}
