// DOS paths over host paths: joining host paths, the DOS text of a drive's
// directory, and the walk of a DOS path through the 8.3 name tables, which
// checks that every directory it looks a name up in is still the one the
// program last listed under that path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_dir_identity.h"
#include "platform/dos/dos_entry_stat.h"
#include "platform/dos/dos_state.h"

namespace dos {

// Marks the last component of a DOS path as a host name (DosHostTarget): no
// DOS name and no host name holds it.
constexpr char kHostNameMark = '/';

std::string HostJoin(const std::string& dir, const std::string& name);
std::string HostPathOf(const DriveState& drive, const std::vector<PathStep>& steps);
// "C:\DIR\SUB" for the steps below a drive.
std::string DosTextOf(char letter, const std::vector<PathStep>& steps);

// The directory at `steps`. With `check`, kDosPathNotFound when the DOS path
// was last listed or made current as another directory (replaced, or a link
// repointed, behind the program's back).
uint16_t ReachDirectory(const DriveState& drive, const std::vector<PathStep>& steps, bool check,
                        HostDir& dir);
// Remembers `dir` as the directory the DOS path at `steps` now means. When it
// meant another one, the names given there keep their host names here.
void RememberDirectory(const DriveState& drive, const std::vector<PathStep>& steps,
                       const HostDir& dir);

// A DOS path taken apart: the drive, the directories down to the parent of
// the last component, and that component as given and as found.
struct ResolvedPath {
  DriveState* drive = nullptr;
  std::vector<PathStep> dirs;  // parent directory of the last component
  HostDir parent;
  std::string last;  // last component as given
  bool found = false;
  PathStep entry;    // the existing entry; else `entry.host` is what a create makes
  std::string host;  // host path of the entry (or of the new one)
  EntryStat seen;    // the existing entry as the lookup found it
  bool byHost = false;  // the last component was given as a host name
};

// Splits a DOS path whose last component is marked as a host name into the
// folder's DOS path and that host name; false for any other path.
bool SplitHostTarget(std::string_view text, std::string_view& dir, std::string_view& host);

// Resolves a path whose every component is a directory, without the check of
// ReachDirectory: entering or listing a directory takes it, and the folders
// on the way, as they are now.
uint16_t ResolveDirectory(std::string_view text, DriveState*& drive, std::vector<PathStep>& steps,
                          HostDir& dir);
// Resolves a path to a file or directory entry; kDosOk also when only the
// last component is missing (check `found`).
uint16_t ResolveEntry(std::string_view text, ResolvedPath& out);

// The drive and steps of an existing host directory; false when no drive holds it.
bool HostSteps(const std::filesystem::path& host, DriveState*& drive, std::vector<PathStep>& steps);

}  // namespace dos
