// DOS paths over host paths: joining host paths, the DOS text of a drive's
// directory, and the walk of a DOS path through the 8.3 name tables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_state.h"

namespace dos {

std::string HostJoin(const std::string& dir, const std::string& name);
std::string HostPathOf(const DriveState& drive, const std::vector<PathStep>& steps);
// "C:\DIR\SUB" for the steps below a drive.
std::string DosTextOf(char letter, const std::vector<PathStep>& steps);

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

}  // namespace dos
