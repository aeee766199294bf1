// 8.3 names for host directory entries. Each directory, known by its identity
// however it is reached, keeps a table of the names it has given: a host name
// keeps its 8.3 name for the life of the program and an 8.3 name once given
// is never handed to another host name. Whatever changes outside the program,
// a name therefore reaches the one host entry it was given to, or nothing.
// Tables are never thrown away, and whether an entry is there is always asked
// of the host, so lookups stay cheap and still see outside changes.
#include "platform/dos/dos_name_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/dos.h"
#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_short_names.h"

namespace dos {
namespace {

// Host names looked up by text or by view, without a copy.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

struct HostEntry {
  std::string shortName;  // empty until given
  bool present = false;   // there at the last look
  uint32_t seenIn = 0;    // the listing that last saw it
};

struct DirNames {
  bool listed = false;   // the table has seen a full listing
  uint32_t listing = 0;  // number of the last listing
  // The directory's modification time when the table was last brought up to
  // date, by a listing or by the program's own change. A name the table does
  // not know is looked for again only when the directory changed since.
  timespec mtime{};
  std::unordered_map<std::string, HostEntry, NameHash, std::equal_to<>> entries;  // by host name
  std::unordered_map<std::string, std::string> hostOf;   // 8.3 name -> host name
  std::unordered_map<std::string, int> upperCount;       // upper-cased present names
  std::unordered_map<std::string, unsigned> nextNumber;  // BASE.EXT -> next ~N to try
};

std::unordered_map<DirId, DirNames, DirIdHash>& Tables() {
  static std::unordered_map<DirId, DirNames, DirIdHash> tables;
  return tables;
}

void Give(DirNames& names, const std::string& host, const std::string& shortName) {
  names.entries[host].shortName = shortName;
  names.hostOf[shortName] = host;
}

bool HasName(const DirNames& names, std::string_view host) {
  auto it = names.entries.find(host);
  return it != names.entries.end() && !it->second.shortName.empty();
}

// Gives generated names to `hosts` (sorted), numbering from the lowest free one.
void GiveGenerated(DirNames& names, const std::vector<std::string>& hosts) {
  for (const std::string& host : hosts) {
    GeneratedStem stem = GeneratedStemOf(host);
    unsigned& number = names.nextNumber[stem.base + "." + stem.ext];
    if (number == 0) number = 1;
    std::string candidate = ComposeGenerated(stem, number);
    while (names.hostOf.count(candidate) != 0) candidate = ComposeGenerated(stem, ++number);
    Give(names, host, candidate);
    ++number;
  }
}

// Names the present host names that have none yet: exact fits first, so that
// a generated name never takes the name an exact fit is entitled to.
void GiveNames(DirNames& names, std::vector<std::string>& fresh) {
  std::sort(fresh.begin(), fresh.end());
  std::vector<std::string> generated;
  for (const std::string& host : fresh) {
    std::string upper = UpperAscii(host);
    if (IsValidShortName(upper) && names.upperCount[upper] == 1 && names.hostOf.count(upper) == 0)
      Give(names, host, upper);
    else
      generated.push_back(host);
  }
  GiveGenerated(names, generated);
}

void SetPresent(DirNames& names, HostEntry& entry, const std::string& host, bool present) {
  if (entry.present == present) return;
  entry.present = present;
  names.upperCount[UpperAscii(host)] += present ? 1 : -1;
}

void AddPresent(DirNames& names, const std::string& host) {
  SetPresent(names, names.entries[host], host, true);
}

void RemovePresent(DirNames& names, const std::string& host) {
  if (auto it = names.entries.find(host); it != names.entries.end())
    SetPresent(names, it->second, host, false);
}

// Gives a name to one entry seen without a listing (the program's own new
// file, or an entry of a directory that can be entered but not listed).
void NameOne(DirNames& names, const std::string& host) {
  AddPresent(names, host);
  if (HasName(names, host)) return;
  std::vector<std::string> fresh{host};
  GiveNames(names, fresh);
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads the whole directory: every entry seen is present, every other one
// is not, and the new ones get their names.
uint16_t Relist(const HostDir& dir, DirNames& names) {
  // The time was taken when the directory was reached, before the read: a
  // change during the read shows as a later one.
  names.mtime = dir.mtime;
  DIR* stream = opendir(dir.path.c_str());
  if (stream == nullptr) return StatusFromErrno(errno);
  const uint32_t listing = ++names.listing;
  std::vector<std::string> fresh;
  errno = 0;
  while (dirent* entry = readdir(stream)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    auto it = names.entries.find(std::string_view(name));
    if (it == names.entries.end() || it->second.shortName.empty()) {
      fresh.emplace_back(name);
      continue;
    }
    it->second.seenIn = listing;
    SetPresent(names, it->second, it->first, true);
  }
  const int err = errno;
  closedir(stream);
  if (err != 0) return StatusFromErrno(err);
  for (const std::string& host : fresh) {
    HostEntry& entry = names.entries[host];
    entry.seenIn = listing;
    SetPresent(names, entry, host, true);
  }
  GiveNames(names, fresh);
  for (auto& [host, entry] : names.entries)
    if (entry.seenIn != listing) SetPresent(names, entry, host, false);
  names.listed = true;
  return kDosOk;
}

// The table of a directory, listed once before its first use. A directory
// that can be entered but not listed keeps a table of the entries it was
// asked about.
DirNames& TableOf(const HostDir& dir, bool& listable) {
  DirNames& names = Tables()[dir.id];
  listable = names.listed || Relist(dir, names) == kDosOk;
  return names;
}

// Whether the host has an entry of that name (of any kind, a broken link too).
bool HostEntryExists(const HostDir& dir, const std::string& host) {
  struct stat st;
  return fstatat(AT_FDCWD, HostJoin(dir.path, host).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The same question, keeping what the host said about the entry and, for a
// link, about what it leads to: the callers would ask again at once.
bool HostEntryExists(const HostDir& dir, const std::string& host, EntryStat& seen) {
  seen = EntryStat{};
  const std::string path = HostJoin(dir.path, host);
  if (fstatat(AT_FDCWD, path.c_str(), &seen.followed, AT_SYMLINK_NOFOLLOW) != 0) return false;
  seen.known = true;
  seen.followedOk = !S_ISLNK(seen.followed.st_mode) || stat(path.c_str(), &seen.followed) == 0;
  return true;
}

bool IsHostName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

// The table's answer for `name`, by the three lookup steps; false when no
// step knows it.
bool KnownName(const DirNames& names, const std::string& name, NameLookup& out) {
  if (auto it = names.hostOf.find(name); it != names.hostOf.end()) {
    out.host = it->second;
    out.shortName = name;
    return true;
  }
  if (auto it = names.entries.find(name);
      it != names.entries.end() && !it->second.shortName.empty()) {
    out.host = name;
    out.shortName = it->second.shortName;
    return true;
  }
  std::string upper = UpperAscii(name);
  if (auto it = names.hostOf.find(upper); it != names.hostOf.end()) {
    out.host = it->second;
    out.shortName = upper;
    return true;
  }
  return false;
}

}  // namespace

uint16_t LookupName(const HostDir& dir, std::string_view name, NameLookup& out) {
  out = NameLookup{};
  bool listable = false;
  DirNames& names = TableOf(dir, listable);
  if (!listable && access(dir.path.c_str(), X_OK) != 0) return kDosPathNotFound;
  const std::string key(name);
  if (!IsHostName(key)) {
    out.host = key;  // never created: not a host name
    return kDosOk;
  }
  bool known = KnownName(names, key, out);
  if (!known && listable && !SameTime(dir.mtime, names.mtime) && Relist(dir, names) == kDosOk) {
    // Changed since the table was made: an entry this name now reaches by
    // its 8.3 name ignoring case may have come meanwhile.
    known = KnownName(names, key, out);
  }
  if (!known && HostEntryExists(dir, key)) {
    // Made outside since the last listing: list again to name it as a
    // listing would, or, where the directory cannot be listed, name it alone.
    if (listable && Relist(dir, names) == kDosOk) known = KnownName(names, key, out);
    if (!known) {
      NameOne(names, key);
      known = KnownName(names, key, out);
    }
  }
  if (!known) {
    out.host = key;
    return kDosOk;
  }
  out.found = HostEntryExists(dir, out.host, out.seen);
  if (out.found)
    AddPresent(names, out.host);
  else
    RemovePresent(names, out.host);
  return kDosOk;
}

uint16_t LookupHostName(const HostDir& dir, std::string_view host, NameLookup& out) {
  out = NameLookup{};
  bool listable = false;
  DirNames& names = TableOf(dir, listable);
  if (!listable && access(dir.path.c_str(), X_OK) != 0) return kDosPathNotFound;
  out.host = std::string(host);
  if (!IsHostName(out.host)) return kDosOk;  // never created: not a host name
  if (!HostEntryExists(dir, out.host, out.seen)) {
    // A name equal ignoring case, as the directory is now.
    if (listable && !SameTime(dir.mtime, names.mtime)) Relist(dir, names);
    const std::string upper = UpperAscii(host);
    auto counted = names.upperCount.find(upper);
    if (counted == names.upperCount.end() || counted->second <= 0) return kDosOk;
    const std::string* first = nullptr;
    for (const auto& [name, entry] : names.entries)
      if (entry.present && UpperAscii(name) == upper && (first == nullptr || name < *first))
        first = &name;
    if (first == nullptr || !HostEntryExists(dir, *first, out.seen)) return kDosOk;
    out.host = *first;
  }
  out.found = true;
  if (!HasName(names, out.host) && listable) Relist(dir, names);
  NameOne(names, out.host);
  out.shortName = names.entries[out.host].shortName;
  return kDosOk;
}

bool ShortNameOf(const HostDir& dir, const std::string& host, std::string& shortName) {
  if (!IsHostName(host) || !HostEntryExists(dir, host)) return false;
  bool listable = false;
  DirNames& names = TableOf(dir, listable);
  if (!HasName(names, host) && listable) Relist(dir, names);
  NameOne(names, host);
  shortName = names.entries[host].shortName;
  return true;
}

uint16_t ListNames(const HostDir& dir, std::vector<ListedName>& listed) {
  DirNames& names = Tables()[dir.id];
  if (uint16_t status = Relist(dir, names); status != kDosOk) return status;
  listed.clear();
  listed.reserve(names.entries.size());
  for (const auto& [host, entry] : names.entries)
    if (entry.seenIn == names.listing) listed.push_back({&host, &entry.shortName});
  std::sort(listed.begin(), listed.end(),
            [](const ListedName& a, const ListedName& b) { return *a.host < *b.host; });
  return kDosOk;
}

void InheritNames(const DirId& from, const DirId& to) {
  auto it = Tables().find(from);
  if (it == Tables().end() || from == to) return;
  const DirNames& old = it->second;  // a reference survives the insertion below
  DirNames& names = Tables()[to];
  for (const auto& [shortName, host] : old.hostOf)
    if (names.hostOf.count(shortName) == 0 && !HasName(names, host)) Give(names, host, shortName);
  for (const auto& [stem, number] : old.nextNumber)
    names.nextNumber[stem] = std::max(names.nextNumber[stem], number);
}

void NoteAdded(const std::string& dir, const std::string& host) {
  DirId id;
  timespec mtime{};
  if (DirectoryIdentity(dir, id, mtime) != kDosOk) return;
  DirNames& names = Tables()[id];
  NameOne(names, host);
  names.mtime = mtime;
}

void NoteRemoved(const std::string& dir, const std::string& host) {
  DirId id;
  timespec mtime{};
  if (DirectoryIdentity(dir, id, mtime) != kDosOk) return;
  auto it = Tables().find(id);
  if (it == Tables().end()) return;
  RemovePresent(it->second, host);
  it->second.mtime = mtime;
}

}  // namespace dos
