// 8.3 names for host directory entries. Each directory (by device and inode)
// keeps a table of the names it has given: a host name keeps its 8.3 name for
// the life of the program and an 8.3 name once given is never handed to
// another host name, so an out-of-date listing cannot reach a different file.
// The table is checked against the directory's modification time, which keeps
// lookups cheap when a batch touches thousands of files in one directory.
#include "platform/dos/dos_name_table.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos.h"
#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_short_names.h"

namespace dos {
namespace {

struct DirNames {
  std::string seenAt;   // the host path the table was made for
  bool listed = false;  // the table has seen a full listing
  timespec mtime{};     // the directory's modification time at that listing
  timespec listedAt{};  // when that listing was made
  std::unordered_map<std::string, std::string> shortOf;  // host name -> 8.3 name
  std::unordered_map<std::string, std::string> hostOf;   // 8.3 name -> host name
  std::unordered_set<std::string> present;               // host names at the last look
  std::unordered_map<std::string, int> upperCount;       // upper-cased present names
  std::unordered_map<std::string, unsigned> nextNumber;  // BASE.EXT -> next ~N to try
};

struct DirKey {
  dev_t dev;
  ino_t ino;
  bool operator==(const DirKey&) const = default;
};
struct DirKeyHash {
  size_t operator()(const DirKey& key) const {
    return std::hash<uint64_t>()(static_cast<uint64_t>(key.ino) * 1000003u ^
                                 static_cast<uint64_t>(key.dev));
  }
};

std::unordered_map<DirKey, DirNames, DirKeyHash>& Tables() {
  static std::unordered_map<DirKey, DirNames, DirKeyHash> tables;
  return tables;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void Give(DirNames& names, const std::string& host, const std::string& shortName) {
  names.shortOf[host] = shortName;
  names.hostOf[shortName] = host;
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

void AddPresent(DirNames& names, const std::string& host) {
  if (names.present.insert(host).second) ++names.upperCount[UpperAscii(host)];
}

void RemovePresent(DirNames& names, const std::string& host) {
  if (names.present.erase(host) != 0) --names.upperCount[UpperAscii(host)];
}

uint16_t ReadHostNames(const std::string& dir, std::vector<std::string>& hosts) {
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) return StatusFromErrno(errno);
  errno = 0;
  while (dirent* entry = readdir(stream)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      hosts.emplace_back(entry->d_name);
  }
  int err = errno;
  closedir(stream);
  return err != 0 ? StatusFromErrno(err) : kDosOk;
}

// Replaces the table's idea of what is present with a full listing.
void Synchronise(DirNames& names, const std::vector<std::string>& hosts, const timespec& mtime) {
  std::unordered_set<std::string> now(hosts.begin(), hosts.end());
  for (auto it = names.present.begin(); it != names.present.end();) {
    if (now.count(*it) == 0) {
      --names.upperCount[UpperAscii(*it)];
      it = names.present.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<std::string> fresh;
  for (const std::string& host : hosts) {
    AddPresent(names, host);
    if (names.shortOf.count(host) == 0) fresh.push_back(host);
  }
  GiveNames(names, fresh);
  names.listed = true;
  names.mtime = mtime;
  clock_gettime(CLOCK_REALTIME, &names.listedAt);
}

// A listing made within a moment of the directory's last change may have
// missed a change that left the time stamp as it was (its resolution is a
// clock tick); only a listing made after that can be trusted by time alone.
bool ListingMayBeStale(const DirNames& names) {
  constexpr int64_t kSettleNs = 100'000'000;
  int64_t listed = names.listedAt.tv_sec * 1'000'000'000LL + names.listedAt.tv_nsec;
  int64_t changed = names.mtime.tv_sec * 1'000'000'000LL + names.mtime.tv_nsec;
  return listed - changed < kSettleNs;
}

// True when `path` still names the directory of `st` (reached through another path).
bool SameDirectory(const std::string& path, const struct stat& st) {
  struct stat other;
  return !path.empty() && stat(path.c_str(), &other) == 0 && other.st_dev == st.st_dev &&
         other.st_ino == st.st_ino;
}

enum class Relist { kIfChanged, kIfMaybeStale, kAlways };

// The table of a directory, listed again as `relist` says: when the time stamp
// changed, also when the last listing cannot be trusted by time alone, or always.
uint16_t TableOf(const std::string& dir, DirNames*& table, Relist relist = Relist::kIfChanged) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return StatusFromErrno(errno);
  if (!S_ISDIR(st.st_mode)) return kDosPathNotFound;
  DirNames& names = Tables()[DirKey{st.st_dev, st.st_ino}];
  if (names.seenAt != dir && !SameDirectory(names.seenAt, st)) {
    // The inode now belongs to another directory: the old one is gone.
    names = DirNames{};
    names.seenAt = dir;
  }
  table = &names;
  bool again =
      relist == Relist::kAlways || (relist == Relist::kIfMaybeStale && ListingMayBeStale(names));
  if (again || !names.listed || !SameTime(names.mtime, st.st_mtim)) {
    std::vector<std::string> hosts;
    uint16_t status = ReadHostNames(dir, hosts);
    if (status != kDosOk) return status;
    Synchronise(names, hosts, st.st_mtim);
  }
  return kDosOk;
}

bool HostEntryExists(const std::string& dir, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  struct stat st;
  return lstat(HostJoin(dir, std::string(name)).c_str(), &st) == 0;
}

enum class Lookup { kFound, kMissing, kStale };

Lookup LookupInTable(const DirNames& names, std::string_view name, PathStep& found) {
  std::string key(name);
  // An 8.3 name that was given decides, even when its host entry is gone.
  if (auto it = names.hostOf.find(key); it != names.hostOf.end()) {
    if (names.present.count(it->second) == 0) return Lookup::kStale;
    found = PathStep{it->second, key};
    return Lookup::kFound;
  }
  if (auto it = names.shortOf.find(key); it != names.shortOf.end() && names.present.count(key)) {
    found = PathStep{key, it->second};
    return Lookup::kFound;
  }
  std::string upper = UpperAscii(name);
  if (auto it = names.hostOf.find(upper); it != names.hostOf.end()) {
    if (names.present.count(it->second) == 0) return Lookup::kStale;
    found = PathStep{it->second, upper};
    return Lookup::kFound;
  }
  return Lookup::kMissing;
}

}  // namespace

uint16_t LookupName(const std::string& dir, std::string_view name, PathStep& found) {
  DirNames* names = nullptr;
  uint16_t status = TableOf(dir, names);
  if (status != kDosOk) {
    // A directory we may enter but not list still reaches entries by host name.
    if (names == nullptr) return status;
    if (!HostEntryExists(dir, name)) return kDosFileNotFound;
    std::string upper = UpperAscii(name);
    found =
        PathStep{std::string(name), IsValidShortName(upper) ? upper : GeneratedShortName(name, 1)};
    return kDosOk;
  }
  Lookup result = LookupInTable(*names, name, found);
  if (result == Lookup::kMissing && HostEntryExists(dir, name)) {
    // Changed within the time stamp's resolution: list once more.
    status = TableOf(dir, names, Relist::kAlways);
    if (status != kDosOk) return status;
    result = LookupInTable(*names, name, found);
  }
  return result == Lookup::kFound ? kDosOk : kDosFileNotFound;
}

bool ShortNameOf(const std::string& dir, const std::string& host, std::string& shortName) {
  DirNames* names = nullptr;
  if (TableOf(dir, names) != kDosOk) return false;
  auto it = names->shortOf.find(host);
  if (it == names->shortOf.end() || names->present.count(host) == 0) {
    if (!HostEntryExists(dir, host) || TableOf(dir, names, Relist::kAlways) != kDosOk) return false;
    it = names->shortOf.find(host);
    if (it == names->shortOf.end()) return false;
  }
  shortName = it->second;
  return true;
}

uint16_t ListNames(const std::string& dir, std::vector<PathStep>& steps) {
  DirNames* names = nullptr;
  uint16_t status = TableOf(dir, names, Relist::kIfMaybeStale);
  if (status != kDosOk) return status;
  steps.clear();
  steps.reserve(names->present.size());
  for (const std::string& host : names->present) steps.push_back({host, names->shortOf[host]});
  std::sort(steps.begin(), steps.end(),
            [](const PathStep& a, const PathStep& b) { return a.host < b.host; });
  return kDosOk;
}

void NoteAdded(const std::string& dir, const std::string& host) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return;
  auto it = Tables().find(DirKey{st.st_dev, st.st_ino});
  if (it == Tables().end() || !it->second.listed) return;
  DirNames& names = it->second;
  AddPresent(names, host);
  if (names.shortOf.count(host) == 0) {
    std::vector<std::string> fresh{host};
    GiveNames(names, fresh);
  }
  names.mtime = st.st_mtim;
}

void NoteRemoved(const std::string& dir, const std::string& host) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return;
  auto it = Tables().find(DirKey{st.st_dev, st.st_ino});
  if (it == Tables().end() || !it->second.listed) return;
  RemovePresent(it->second, host);
  it->second.mtime = st.st_mtim;
}

void NoteTouched(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return;
  auto it = Tables().find(DirKey{st.st_dev, st.st_ino});
  if (it != Tables().end() && it->second.listed) it->second.mtime = st.st_mtim;
}

}  // namespace dos
