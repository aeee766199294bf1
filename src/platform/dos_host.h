// Internals shared by the DOS service files: the drive table with each drive's
// current directory, the per-directory 8.3 name cache, and the mapping of DOS
// paths onto host paths. Only the dos_*.cpp and cmdline.cpp files include it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace dos {

// One step of a path: the entry's host name and the 8.3 name it is known by.
struct PathStep {
  std::string host;
  std::string shortName;
};

struct DriveState {
  char letter = 'C';
  std::string root;           // host path of the drive's root, no trailing slash but "/"
  std::vector<PathStep> cwd;  // the drive's current directory below its root
};

struct State {
  std::vector<DriveState> drives;
  char current = 'C';
  long injectedWriteFailure = -1;  // bytes the next safe write may write; -1: no failure
};

// The process-wide state; the host's drive table is built on first use.
State& GetState();
DriveState* FindDrive(char letter);  // upper or lower case; null when not in the table
DriveState& CurrentDrive();

// The DOS status for a failed host call.
uint16_t StatusFromErrno(int err, bool writing = false);

std::string HostJoin(const std::string& dir, const std::string& name);
std::string HostPathOf(const DriveState& drive, const std::vector<PathStep>& steps);
// "C:\DIR\SUB" for the steps below a drive.
std::string DosTextOf(char letter, const std::vector<PathStep>& steps);

// ---- Names -----------------------------------------------------------------

std::string UpperAscii(std::string_view text);
// True for 1-8 valid characters, optionally a dot and 1-3 more (upper case only).
bool IsValidShortName(std::string_view name);
// The generated name BASE~N.EXT for a host name.
std::string GeneratedShortName(std::string_view host, unsigned number);

// Looks `name` up in the host directory `dir`: as an 8.3 name exactly, then as
// a host name exactly, then as an 8.3 name ignoring case. kDosFileNotFound
// when nothing answers; another status when the directory cannot be read.
uint16_t LookupName(const std::string& dir, std::string_view name, PathStep& found);
// The 8.3 name of an existing entry (given on first sight).
bool ShortNameOf(const std::string& dir, const std::string& host, std::string& shortName);
// Brings the cache up to date with a full listing and gives every listed
// host name its 8.3 name; `steps` come back in byte order of the host names.
uint16_t ListNames(const std::string& dir, std::vector<PathStep>& steps);
// Records the program's own additions and removals without a new listing.
void NoteAdded(const std::string& dir, const std::string& host);
void NoteRemoved(const std::string& dir, const std::string& host);
// Records a change of the directory that leaves its names as they were.
void NoteTouched(const std::string& dir);

// ---- Paths -----------------------------------------------------------------

// A DOS path taken apart: the drive, the directories down to the parent of
// the last component, and that component as given and, when it exists, found.
struct ResolvedPath {
  DriveState* drive = nullptr;
  std::vector<PathStep> dirs;  // parent directory of the last component
  std::string parentHost;
  std::string last;  // last component as given
  bool found = false;
  PathStep entry;    // the existing entry, when found
  std::string host;  // host path of the entry (or of the new one)
};

// Resolves a path whose every component is a directory (for DosChDir).
uint16_t ResolveDirectory(std::string_view text, DriveState*& drive, std::vector<PathStep>& steps);
// Resolves a path to a file or directory entry; kDosOk also when only the
// last component is missing (check `found`).
uint16_t ResolveEntry(std::string_view text, ResolvedPath& out);

// The drive and steps of an existing host path; false when no drive holds it.
bool HostSteps(const std::filesystem::path& host, DriveState*& drive, std::vector<PathStep>& steps);

// ---- Attributes ------------------------------------------------------------

// Attribute byte of an entry in a directory; `size` gets its 32-bit size.
// False when the entry is gone. Everything on a read-only mount is read-only.
// `path` is relative to the directory `dirFd` (AT_FDCWD for a full path).
bool EntryAttributes(int dirFd, const std::string& path, std::string_view hostName, uint8_t& attr,
                     uint32_t& size);

}  // namespace dos
