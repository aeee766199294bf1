// The 8.3 name table each host directory keeps for the life of the program:
// which 8.3 name every host entry has been given, and the lookup of a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_state.h"

namespace dos {

// Looks `name` up in the host directory `dir`: as an 8.3 name exactly, then as
// a host name exactly, then as an 8.3 name ignoring case. kDosFileNotFound
// when nothing answers; another status when the directory cannot be read.
uint16_t LookupName(const std::string& dir, std::string_view name, PathStep& found);
// The 8.3 name of an existing entry (given on first sight).
bool ShortNameOf(const std::string& dir, const std::string& host, std::string& shortName);
// Brings the table up to date with a full listing and gives every listed
// host name its 8.3 name; `steps` come back in byte order of the host names.
uint16_t ListNames(const std::string& dir, std::vector<PathStep>& steps);
// Records the program's own additions and removals without a new listing.
void NoteAdded(const std::string& dir, const std::string& host);
void NoteRemoved(const std::string& dir, const std::string& host);
// Records a change of the directory that leaves its names as they were.
void NoteTouched(const std::string& dir);

}  // namespace dos
