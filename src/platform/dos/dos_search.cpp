// Directory search. A search takes the matching entries of the directory
// when it starts; find next hands them out one by one.
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/dos.h"
#include "platform/dos/dos_host_entry.h"
#include "platform/dos/dos_name_table.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_short_names.h"

using namespace dos;

namespace {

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

}  // namespace

uint16_t DosFindFirst(std::string_view pattern, uint8_t attrMask, DosSearch& search) {
  search = DosSearch{};
  size_t split = pattern.find_last_of("\\:");
  std::string_view dirText = split == std::string_view::npos ? "" : pattern.substr(0, split + 1);
  std::string_view filePart = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
  DriveState* drive = nullptr;
  std::vector<PathStep> dirSteps;
  HostDir dir;
  if (uint16_t status = ResolveDirectory(dirText, drive, dirSteps, dir); status != kDosOk)
    return status;

  std::vector<PathStep> candidates;
  bool wildcard = filePart.find_first_of("*?") != std::string_view::npos;
  if (wildcard) {
    // A listing shows the directory as it is now, and the names it shows are
    // the ones later calls are held to.
    RememberDirectory(*drive, dirSteps, dir);
    uint16_t status = ListNames(dir, candidates);
    if (status != kDosOk) return status == kDosFileNotFound ? kDosPathNotFound : status;
    std::string pattern11 = ElevenCharacters(UpperAscii(filePart));
    std::erase_if(candidates,
                  [&](const PathStep& step) { return !MatchesPattern(pattern11, step.shortName); });
  } else {
    if (ReachDirectory(*drive, dirSteps, true, dir) != kDosOk) return kDosPathNotFound;
    NameLookup found;
    uint16_t status = filePart.empty() ? kDosFileNotFound : LookupName(dir, filePart, found);
    if (status == kDosOk && !found.found) status = kDosFileNotFound;
    if (status != kDosOk) return status;
    candidates.push_back({found.host, found.shortName});
  }

  // Entries are examined relative to the directory, which saves a path walk each.
  int dirFd = open(dir.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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
