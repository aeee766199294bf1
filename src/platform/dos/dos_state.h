// The DOS services' process-wide state: the drive table with each drive's
// current directory, and the lookup of drives by letter. Only the files of
// this folder and platform/cmdline.cpp include it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos/dos_dir_identity.h"

namespace dos {

// One step of a path: the entry's host name and the 8.3 name it is known by.
struct PathStep {
  std::string host;
  std::string shortName;
  bool operator==(const PathStep&) const = default;
};

struct DriveState {
  char letter = 'C';
  std::string root;           // host path of the drive's root, no trailing slash but "/"
  std::vector<PathStep> cwd;  // the drive's current directory below its root
};

struct State {
  std::vector<DriveState> drives;  // empty until the first call or DosSetDrives
  char current = 'C';
  // The directory each DOS path ("C:\DIR") reached when it was last listed
  // or made current. Names are only looked up in a directory that is still
  // the one the program saw there.
  std::unordered_map<std::string, DirId> knownDirs;
  long injectedWriteFailure = -1;      // bytes the next safe write may write; -1: no failure
  long injectedReadFailure = -1;       // bytes DosRead may still read; -1: no failure
  // The file the last completed replace made, until DosTakeLastReplaced tells it.
  bool lastReplacedKnown = false;
  std::string lastReplacedName;
  uint32_t lastReplacedSize = 0;
};

// The state; the host's drive table is built on the first use of a drive
// unless a table was set before.
State& GetState();
DriveState* FindDrive(char letter);  // upper or lower case; null when not in the table
DriveState& CurrentDrive();

}  // namespace dos
