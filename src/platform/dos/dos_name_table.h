// The 8.3 name table each host directory keeps for the life of the program,
// found by the directory's identity: which 8.3 name every host entry has been
// given, and the lookup of a name against it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_dir_identity.h"
#include "platform/dos/dos_entry_stat.h"
#include "platform/dos/dos_name_store.h"
#include "platform/dos/dos_state.h"

namespace dos {

// What a name reaches in a directory. When `found`, `host` is the existing
// entry and `shortName` its 8.3 name. Otherwise `host` is the host name a
// create makes: the name as given, or, for an 8.3 name whose entry has gone,
// that entry's own host name, so that the name keeps meaning one host entry.
struct NameLookup {
  bool found = false;
  std::string host;
  std::string shortName;
  EntryStat seen;  // what the host said about the entry when it was found
};

// Looks `name` up in `dir`: as an 8.3 name exactly, then as a host name
// exactly, then as an 8.3 name ignoring case; the first that the table knows
// decides. Whether the entry is there is asked of the host each time.
// A status other than kDosOk when the directory cannot be read or entered.
uint16_t LookupName(const HostDir& dir, std::string_view name, NameLookup& out);
// Looks up a host name only: the entry of exactly that host name, else the
// first (in byte order) whose host name equals it ignoring case, which DOS
// could not tell apart. Not found: `host` is the name itself.
uint16_t LookupHostName(const HostDir& dir, std::string_view host, NameLookup& out);
// The 8.3 name of an existing entry, given now when it has none yet.
bool ShortNameOf(const HostDir& dir, const std::string& host, std::string& shortName);
// Reads the whole directory again, gives every new host name its 8.3 name
// and returns the entries seen, in byte order of their host names. The
// entries stay valid for the life of the program (tables are never thrown
// away), so a search may keep them.
uint16_t ListNames(const HostDir& dir, std::vector<const NameEntry*>& listed);
// A directory now seen where another one was: the names the other one gave
// are kept for the same host names here, and are never given to others.
void InheritNames(const DirId& from, const DirId& to);
// Records the program's own additions and removals in the directory at `dir`.
// NoteAdded gives `shortName` the entry's 8.3 name; false when the directory
// is not there to hold it.
bool NoteAdded(const std::string& dir, const std::string& host, std::string& shortName);
// The same with the directory's identity and time as taken right after the
// addition.
bool NoteAdded(const HostDir& at, const std::string& host, std::string& shortName);
void NoteAdded(const std::string& dir, const std::string& host);
void NoteRemoved(const std::string& dir, const std::string& host);

}  // namespace dos
