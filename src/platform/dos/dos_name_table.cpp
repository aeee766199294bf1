// 8.3 names for host directory entries. Each directory, known by its identity
// however it is reached, keeps a table of the names it has given: a host name
// keeps its 8.3 name for the life of the program and an 8.3 name once given
// is never handed to another host name. Whatever changes outside the program,
// a name therefore reaches the one host entry it was given to, or nothing.
// Tables are never thrown away, and whether an entry is there is always asked
// of the host, so lookups stay cheap and still see outside changes.
//
// A folder is read whole only when a listing asks for it or a name needs it
// (a generated name is numbered among all the folder's names). A name that
// cannot be a generated one (no '~') is settled by asking the host about the
// few names it could be, its case variants, so that reaching one file in a
// folder of a million costs no more than in a folder of ten.
#include "platform/dos/dos_name_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/dos.h"
#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_sequence.h"
#include "platform/dos/dos_short_names.h"

namespace dos {
namespace {

struct DirNames {
  bool listed = false;   // the table has seen a full listing
  uint32_t listing = 0;  // number of the last listing
  // The directory's modification time when the table was last brought up to
  // date, by a listing or by the program's own change. A name the table does
  // not know is looked for again only when the directory changed since.
  timespec mtime{};
  NameStore store;
  HashCounts upperCount;         // present entries by their upper-cased host name
  HashCounts nextNumber;         // by "BASE.EXT": the next ~N to try
  std::vector<uint32_t> sorted;  // entry numbers in byte order of host names
};

std::unordered_map<DirId, DirNames, DirIdHash>& Tables() {
  static std::unordered_map<DirId, DirNames, DirIdHash> tables;
  return tables;
}

bool Taken(DirNames& names, std::string_view shortName) {
  return FindShort(names.store, shortName) != nullptr;
}

bool HasName(DirNames& names, std::string_view host) {
  const NameEntry* entry = FindHost(names.store, host);
  return entry != nullptr && entry->shortLength != 0;
}

// `upperHash` is the host name's NameHash upper-cased when the caller has it
// already, 0 when not (NameHash never gives 0).
void SetPresent(DirNames& names, NameEntry& entry, bool present, uint64_t upperHash = 0) {
  if (entry.present == present) return;
  entry.present = present;
  if (upperHash == 0) upperHash = NameHash(entry.Host(), true);
  uint32_t& count = CountOf(names.upperCount, upperHash);
  count = present ? count + 1 : count - 1;
}

// The family of a generated name: its text with the number's characters
// masked ("SHO~####.SCR"). Stems that share a shortened base share families.
uint64_t FamilyKey(const std::string& name) {
  std::string family = name;
  const size_t tilde = family.find('~');
  for (size_t i = tilde + 1; i < family.size() && family[i] != '.'; ++i) family[i] = '#';
  return NameHash("F" + family);
}

// Gives generated names to `hosts` (sorted), numbering each stem on from its
// last number. Once a number widens the name and shortens the base, stems
// meet in one family ("SHOT10" and "SHOT11" both give SHO~1000): a number
// another stem of the family has used is passed over in one step rather than
// by trying every name it took.
// The number of characters the number takes in a generated name.
size_t NumberWidth(const std::string& name) {
  const size_t tilde = name.find('~');
  const size_t dot = name.find('.', tilde);
  return (dot == std::string::npos ? name.size() : dot) - tilde - 1;
}

void GiveGenerated(DirNames& names, const std::vector<NameEntry*>& hosts) {
  // Hosts in byte order mostly follow one another within a stem: its
  // counter, and that of the family its numbers are in, are kept here while
  // they do, and written back when the stem changes.
  uint64_t stemKey = 0, familyKey = 0;
  unsigned stemNext = 0, familyNext = 0;
  size_t familyWidth = 0;
  auto writeFamily = [&] {
    if (familyKey == 0) return;
    uint32_t& stored = CountOf(names.nextNumber, familyKey);
    stored = std::max(stored, familyNext);
  };
  auto writeStem = [&] {
    if (stemKey != 0) CountOf(names.nextNumber, stemKey) = stemNext;
    writeFamily();
    familyKey = 0;
  };
  for (NameEntry* entry : hosts) {
    const GeneratedStem stem = GeneratedStemOf(entry->Host());
    const uint64_t key = NameHash("S" + stem.base + "." + stem.ext);
    if (key != stemKey) {
      writeStem();
      stemKey = key;
      stemNext = CountOf(names.nextNumber, key);
    }
    unsigned number = std::max(stemNext, 1u);
    std::string candidate;
    for (;;) {
      candidate = ComposeGenerated(stem, number);
      if (familyKey == 0 || NumberWidth(candidate) != familyWidth) {
        writeFamily();
        familyKey = FamilyKey(candidate);
        familyNext = CountIfAny(names.nextNumber, familyKey);
        familyWidth = NumberWidth(candidate);
      }
      if (familyNext > number) {
        number = familyNext;
        continue;
      }
      if (GiveShortIfFree(names.store, *entry, candidate)) break;
      ++number;
    }
    stemNext = number + 1;
    familyNext = std::max(familyNext, stemNext);
  }
  writeStem();
}

// Names the present host names that have none yet: exact fits first, so that
// a generated name never takes the name an exact fit is entitled to. The
// upper-case counts go by a hash: two names sharing one only lose an exact
// fit, never a name's uniqueness.
void GiveNames(DirNames& names, const std::vector<NameEntry*>& fresh) {
  std::vector<NameEntry*> generated;
  std::string upper;
  for (NameEntry* entry : fresh) {
    const std::string_view host = entry->Host();
    if (host.size() <= sizeof entry->shortName) {  // a longer one is never valid 8.3
      upper = UpperAscii(host);
      if (IsValidShortName(upper) && CountIfAny(names.upperCount, NameHash(upper)) == 1 &&
          GiveShortIfFree(names.store, *entry, upper))
        continue;
    }
    generated.push_back(entry);
  }
  GiveGenerated(names, generated);
}

// Eight bytes of a name from `from` on as one number that orders as the
// bytes do (unsigned, the first the highest, past the name's end zeros: no
// host name holds a zero byte).
uint64_t OrderBytes(std::string_view name, size_t from) {
  unsigned char bytes[8] = {};
  if (from < name.size())
    std::memcpy(bytes, name.data() + from, std::min<size_t>(8, name.size() - from));
  uint64_t value = 0;
  for (unsigned char byte : bytes) value = value << 8 | byte;
  return value;
}

// Sorts entries in byte order of their host names, their first 24 bytes
// beside them as three numbers, so that most comparisons need not reach
// into the table or the names (names in a folder often share a long start:
// "Screenshot from 2026-12-24 ...", "picture number ...").
void SortByHost(std::vector<NameEntry*>& entries) {
  struct Keyed {
    uint64_t first, second, third;
    NameEntry* entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (NameEntry* entry : entries) {
    const std::string_view name = entry->Host();
    keyed.push_back({OrderBytes(name, 0), OrderBytes(name, 8), OrderBytes(name, 16), entry});
  }
  auto before = [](const Keyed& a, const Keyed& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    if (a.third != b.third) return a.third < b.third;
    return a.entry->Host() < b.entry->Host();
  };
  // A folder of a million names is sorted in parts side by side, then merged.
  constexpr size_t kPartMinimum = 1 << 16;
  const size_t parts = keyed.size() >= 4 * kPartMinimum ? 4 : 1;
  std::vector<size_t> bounds;
  for (size_t i = 0; i <= parts; ++i) bounds.push_back(keyed.size() * i / parts);
  std::vector<std::thread> sorters;
  for (size_t i = 1; i < parts; ++i)
    sorters.emplace_back([&, i] {
      std::sort(keyed.begin() + bounds[i], keyed.begin() + bounds[i + 1], before);
    });
  std::sort(keyed.begin(), keyed.begin() + bounds[1], before);
  for (std::thread& sorter : sorters) sorter.join();
  for (size_t width = 1; width < parts; width *= 2)
    for (size_t i = 0; i + width < parts; i += 2 * width)
      std::inplace_merge(keyed.begin() + bounds[i], keyed.begin() + bounds[i + width],
                         keyed.begin() + bounds[std::min(i + 2 * width, parts)], before);
  for (size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].entry;
}

// Adds entries that joined the table since the last listing (sorted) to
// its byte order.
void SortIn(DirNames& names, const std::vector<NameEntry*>& joined) {
  if (joined.empty()) return;
  std::vector<uint32_t> merged;
  merged.reserve(names.sorted.size() + joined.size());
  auto old = names.sorted.begin();
  for (NameEntry* entry : joined) {
    entry->sorted = true;
    while (old != names.sorted.end() && names.store.entries[*old].Host() < entry->Host())
      merged.push_back(*old++);
    merged.push_back(entry->number);
  }
  merged.insert(merged.end(), old, names.sorted.end());
  names.sorted = std::move(merged);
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
  // Entries new to the byte order; those without a name are among them,
  // as only a listing sorts an entry in and names it first.
  std::vector<NameEntry*> joined;
  // The names are taken a batch at a time, the slots their lookups will
  // read asked for first (copies: the stream may reuse its buffer). Once
  // listed, nearly every name is known and present already, and its count
  // is not looked at again.
  constexpr size_t kBatch = 16;
  std::array<std::string, kBatch> batch;
  std::array<uint64_t, kBatch> hashes, upperHashes{};
  size_t batched = 0;
  const auto takeBatch = [&] {
    for (size_t i = 0; i < batched; ++i) {
      NameEntry& entry = AddHost(names.store, batch[i], hashes[i]);
      entry.seenIn = listing;
      SetPresent(names, entry, true, upperHashes[i]);
      if (!entry.sorted) joined.push_back(&entry);
    }
    batched = 0;
  };
  errno = 0;
  while (dirent* found = readdir(stream)) {
    const char* name = found->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    batch[batched].assign(name);
    hashes[batched] = NameHash(batch[batched]);
    PrefetchHostSlot(names.store, hashes[batched]);
    if (!names.listed) {
      upperHashes[batched] = NameHash(batch[batched], true);
      PrefetchCount(names.upperCount, upperHashes[batched]);
    }
    // Taking a batch may leave errno set; readdir reports an error by it.
    if (++batched == kBatch) {
      takeBatch();
      errno = 0;
    }
  }
  const int err = errno;
  takeBatch();
  closedir(stream);
  if (err != 0) return StatusFromErrno(err);
  SortByHost(joined);
  std::vector<NameEntry*> fresh;
  for (NameEntry* entry : joined)
    if (entry->shortLength == 0) fresh.push_back(entry);
  GiveNames(names, fresh);
  SortIn(names, joined);
  for (NameEntry& entry : names.store.entries)
    if (entry.seenIn != listing) SetPresent(names, entry, false);
  names.listed = true;
  return kDosOk;
}

// Whether the host has an entry of that name (of any kind, a broken link too).
bool HostEntryExists(const HostDir& dir, std::string_view host) {
  struct stat st;
  return fstatat(AT_FDCWD, HostJoin(dir.path, std::string(host)).c_str(), &st,
                 AT_SYMLINK_NOFOLLOW) == 0;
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

// A name of at most this many letters has few enough case variants to ask
// the host about each (a valid 8.3 name has at most 11).
constexpr size_t kMaxVariantLetters = 11;

size_t LetterCount(std::string_view name) {
  return static_cast<size_t>(std::count_if(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }));
}

// How many host entries upper-case to `upper` (at most kMaxVariantLetters
// letters): 0, 1 (named in `host`) or 2 for two or more.
int CaseVariants(const HostDir& dir, const std::string& upper, std::string& host) {
  const int dirFd = open(dir.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 2;
  std::vector<size_t> letters;
  for (size_t i = 0; i < upper.size(); ++i)
    if (upper[i] >= 'A' && upper[i] <= 'Z') letters.push_back(i);
  if (letters.size() > kMaxVariantLetters) {
    close(dirFd);
    return 2;
  }
  int count = 0;
  std::string variant = upper;
  for (uint32_t mask = 0; mask < (1u << letters.size()) && count < 2; ++mask) {
    for (size_t bit = 0; bit < letters.size(); ++bit)
      variant[letters[bit]] = static_cast<char>(upper[letters[bit]] + ((mask >> bit & 1) ? 32 : 0));
    struct stat st;
    if (fstatat(dirFd, variant.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      ++count;
      host = variant;
    }
  }
  close(dirFd);
  return count;
}

// Gives a name to one present entry the table may not have seen in a
// listing (the program's own new file, one a lookup found, an entry of a
// directory that can be entered but not listed). An exact fit is settled by
// its case variants; a generated name needs the whole folder.
void NameOne(const HostDir& dir, DirNames& names, const std::string& host) {
  NameEntry& entry = AddHost(names.store, host);
  SetPresent(names, entry, true);
  if (entry.shortLength != 0) return;
  if (!names.listed) {
    const std::string upper = UpperAscii(host);
    std::string only;
    if (IsValidShortName(upper) && !Taken(names, upper) && CaseVariants(dir, upper, only) == 1 &&
        only == host) {
      GiveShort(names.store, entry, upper);
      return;
    }
    if (Relist(dir, names) == kDosOk && entry.shortLength != 0) return;
  }
  std::vector<NameEntry*> fresh{&entry};
  GiveNames(names, fresh);
}

bool IsHostName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

// The table's answer for `name`, by the three lookup steps; false when no
// step knows it.
bool KnownName(DirNames& names, const std::string& name, NameLookup& out) {
  if (const NameEntry* entry = FindShort(names.store, name)) {
    out.host = std::string(entry->Host());
    out.shortName = name;
    return true;
  }
  if (const NameEntry* entry = FindHost(names.store, name); entry && entry->shortLength != 0) {
    out.host = name;
    out.shortName = std::string(entry->Short());
    return true;
  }
  const std::string upper = UpperAscii(name);
  if (const NameEntry* entry = FindShort(names.store, upper)) {
    out.host = std::string(entry->Host());
    out.shortName = upper;
    return true;
  }
  return false;
}

// The lookup in a folder not read whole: a name holding '~' may be a
// generated one and needs the folder read; any other reaches its own host
// entry, or the one case variant that has it as its exact fit.
bool LookUpUnlisted(const HostDir& dir, DirNames& names, const std::string& key,
                    NameLookup& out) {
  const std::string upper = UpperAscii(key);
  if (upper.find('~') != std::string::npos)
    return Relist(dir, names) == kDosOk && KnownName(names, key, out);
  if (HostEntryExists(dir, key)) {
    NameOne(dir, names, key);
    return KnownName(names, key, out);
  }
  if (!IsValidShortName(upper)) return false;
  std::string variant;
  const int count = CaseVariants(dir, upper, variant);
  if (count == 0) return false;
  if (count == 1)
    NameOne(dir, names, variant);
  else if (Relist(dir, names) != kDosOk)
    return false;
  return KnownName(names, key, out);
}

// The first host name, in byte order, that equals `host` ignoring case: its
// few case variants asked of the host where the folder was not read whole,
// else the folder as it is now.
bool FindIgnoringCase(const HostDir& dir, DirNames& names, std::string_view host,
                      std::string& twin) {
  const std::string upper = UpperAscii(host);
  if (!names.listed && LetterCount(host) <= kMaxVariantLetters) {
    const int count = CaseVariants(dir, upper, twin);
    if (count < 2) return count == 1;
  }
  if (!names.listed || !SameTime(dir.mtime, names.mtime)) Relist(dir, names);
  if (CountIfAny(names.upperCount, NameHash(host, true)) == 0) return false;
  for (uint32_t number : names.sorted) {
    const NameEntry& entry = names.store.entries[number];
    if (entry.present && UpperAscii(entry.Host()) == upper) {
      twin = std::string(entry.Host());
      return true;
    }
  }
  return false;
}

}  // namespace

uint16_t LookupName(const HostDir& dir, std::string_view name, NameLookup& out) {
  out = NameLookup{};
  DirNames& names = Tables()[dir.id];
  if (!names.listed && access(dir.path.c_str(), X_OK) != 0) return kDosPathNotFound;
  const std::string key(name);
  if (!IsHostName(key)) {
    out.host = key;  // never created: not a host name
    return kDosOk;
  }
  bool known = KnownName(names, key, out);
  if (!known && names.listed && !SameTime(dir.mtime, names.mtime) &&
      Relist(dir, names) == kDosOk) {
    // Changed since the table was made: an entry this name now reaches by
    // its 8.3 name ignoring case may have come meanwhile.
    known = KnownName(names, key, out);
  }
  if (!known && !names.listed) known = LookUpUnlisted(dir, names, key, out);
  if (!known && HostEntryExists(dir, key)) {
    // Made outside since the last listing: list again to name it as a
    // listing would, or, where the directory cannot be listed, name it alone.
    if (Relist(dir, names) == kDosOk) known = KnownName(names, key, out);
    if (!known) {
      NameOne(dir, names, key);
      known = KnownName(names, key, out);
    }
  }
  if (!known) {
    out.host = key;
    return kDosOk;
  }
  out.found = HostEntryExists(dir, out.host, out.seen);
  if (NameEntry* entry = FindHost(names.store, out.host)) SetPresent(names, *entry, out.found);
  return kDosOk;
}

uint16_t LookupHostName(const HostDir& dir, std::string_view host, NameLookup& out) {
  out = NameLookup{};
  DirNames& names = Tables()[dir.id];
  if (!names.listed && access(dir.path.c_str(), X_OK) != 0) return kDosPathNotFound;
  out.host = std::string(host);
  if (!IsHostName(out.host)) return kDosOk;  // never created: not a host name
  if (!HostEntryExists(dir, out.host, out.seen)) {
    // A name equal ignoring case, as the directory is now: its few case
    // variants asked of the host, or the folder read again.
    std::string twin;
    if (!FindIgnoringCase(dir, names, host, twin) || !HostEntryExists(dir, twin, out.seen))
      return kDosOk;
    out.host = twin;
  }
  out.found = true;
  NameOne(dir, names, out.host);
  out.shortName = std::string(FindHost(names.store, out.host)->Short());
  return kDosOk;
}

bool ShortNameOf(const HostDir& dir, const std::string& host, std::string& shortName) {
  if (!IsHostName(host) || !HostEntryExists(dir, host)) return false;
  DirNames& names = Tables()[dir.id];
  NameOne(dir, names, host);
  shortName = std::string(FindHost(names.store, host)->Short());
  return true;
}

uint16_t ListNames(const HostDir& dir, std::vector<const NameEntry*>& listed) {
  DirNames& names = Tables()[dir.id];
  if (uint16_t status = Relist(dir, names); status != kDosOk) return status;
  listed.clear();
  listed.reserve(names.sorted.size());
  for (uint32_t number : names.sorted) {
    const NameEntry& entry = names.store.entries[number];
    if (entry.seenIn == names.listing) listed.push_back(&entry);
  }
  return kDosOk;
}

void InheritNames(const DirId& from, const DirId& to) {
  auto it = Tables().find(from);
  if (it == Tables().end() || from == to) return;
  DirNames& old = it->second;  // a reference survives the insertion below
  DirNames& names = Tables()[to];
  for (const NameEntry& entry : old.store.entries) {
    if (entry.shortLength == 0 || Taken(names, entry.Short()) || HasName(names, entry.Host()))
      continue;
    GiveShort(names.store, AddHost(names.store, entry.Host()), entry.Short());
  }
  for (size_t i = 0; i < old.nextNumber.keys.size(); ++i) {
    if (old.nextNumber.keys[i] == 0) continue;
    uint32_t& next = CountOf(names.nextNumber, old.nextNumber.keys[i]);
    next = std::max(next, old.nextNumber.counts[i]);
  }
}

bool NoteAdded(const std::string& dir, const std::string& host, std::string& shortName) {
  HostDir at{dir, {}, {}};
  if (DirectoryIdentity(dir, at.id, at.mtime) != kDosOk) return false;
  return NoteAdded(at, host, shortName);
}

bool NoteAdded(const HostDir& at, const std::string& host, std::string& shortName) {
  RefreshHeldDirectory(at);
  DirNames& names = Tables()[at.id];
  NameOne(at, names, host);
  names.mtime = at.mtime;
  shortName = std::string(FindHost(names.store, host)->Short());
  return true;
}

void NoteAdded(const std::string& dir, const std::string& host) {
  std::string shortName;
  NoteAdded(dir, host, shortName);
}

void NoteRemoved(const std::string& dir, const std::string& host) {
  DirId id;
  timespec mtime{};
  if (DirectoryIdentity(dir, id, mtime) != kDosOk) return;
  RefreshHeldDirectory({dir, id, mtime});
  auto it = Tables().find(id);
  if (it == Tables().end()) return;
  if (NameEntry* entry = FindHost(it->second.store, host)) SetPresent(it->second, *entry, false);
  it->second.mtime = mtime;
}

}  // namespace dos
