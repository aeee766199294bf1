// The drive table: C: the host root, D: the home directory, mounted media
// after; which drive is current; the equipment byte.
#include "platform/dos/dos_state.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/dos.h"
#include "platform/dos/dos_host_entry.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_short_names.h"

namespace dos {
namespace {

// Equipment byte: 80-column colour display (bits 4-5 = 10), no floppy (bit 0 clear).
constexpr uint8_t kEquipmentNoFloppy = 0x20;

// Hands out the state without building the table. DosSetDrives and DosInitDrives work through it,
// because GetState calls DosInitDrives while the table is empty and would call itself again from
// there.
State& RawState() {
  static State state;
  return state;
}

// Folds "." and ".." by text alone, without asking the host or following links. "/media/x/"
// becomes "/media/x"; "/" keeps its slash, and an empty root counts as "/".
std::string NormalisedRoot(const std::filesystem::path& root) {
  std::string text = root.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? "/" : text;
}

std::string UserName() {
  if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
  if (const passwd* entry = getpwuid(getuid())) return entry->pw_name;
  return "";
}

// Directories directly under the usual mount points, in order of their paths.
std::vector<std::string> MountedMedia() {
  std::vector<std::string> found;
  std::string user = UserName();
  std::vector<std::string> bases = {"/mnt", "/Volumes"};
  if (!user.empty()) {
    bases.push_back("/media/" + user);
    bases.push_back("/run/media/" + user);
  }
  for (const std::string& base : bases) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(base, error), end; !error && it != end;
         it.increment(error)) {
      // The entry's own error code keeps an entry that can't be examined from ending the loop,
      // which stops on `error`.
      std::error_code kindError;
      if (it->is_directory(kindError)) found.push_back(it->path().string());
    }
  }
  // Letters are dealt out in this order, so it must not hang on the order in which the host lists
  // entries.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

// An empty table is the sign that none was built yet, so a DosSetDrives call with no drives leads
// to the host's table here.
State& GetState() {
  State& state = RawState();
  if (state.drives.empty()) DosInitDrives();
  return state;
}

// The pointer leads into the drive vector and holds only until DosSetDrives fills the table anew.
DriveState* FindDrive(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (DriveState& drive : GetState().drives)
    if (drive.letter == letter) return &drive;
  return nullptr;
}

DriveState& CurrentDrive() {
  State& state = GetState();
  if (DriveState* drive = FindDrive(state.current)) return *drive;
  // `current` may name a letter that isn't in the table, since DosSetDrives stores it unchecked;
  // the first drive then stands in.
  return state.drives.front();
}

}  // namespace dos

using namespace dos;

void DosSetDrives(const std::vector<DosDrive>& drives, char current) {
  State& state = RawState();
  state.drives.clear();
  // The keys are DOS paths, and the same letter may now stand for another root.
  state.knownDirs.clear();
  for (const DosDrive& drive : drives) {
    DriveState entry;
    entry.letter = UpperAscii(std::string(1, drive.letter))[0];
    entry.root = NormalisedRoot(drive.root);
    state.drives.push_back(entry);
  }
  state.current = UpperAscii(std::string(1, current))[0];
}

void DosInitDrives() {
  std::vector<DosDrive> drives = {{'C', "/"}};
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    std::error_code error;
    // Links are followed for the test only: a home that is really "/" would just repeat C:. The
    // drive gets the path as HOME spells it.
    std::filesystem::path canonical = std::filesystem::canonical(home, error);
    if (!error && canonical != "/" && std::filesystem::is_directory(canonical, error))
      drives.push_back({'D', home});
  }
  for (const std::string& media : MountedMedia()) {
    char letter = static_cast<char>(drives.back().letter + 1);
    if (letter > 'Z') break;
    drives.push_back({letter, media});
  }
  DosSetDrives(drives, 'C');

  // The working directory becomes the current directory of the drive holding
  // it; a path too long for the program stops at the deepest ancestor that fits.
  std::error_code error;
  std::filesystem::path working = std::filesystem::current_path(error);
  DriveState* drive = nullptr;
  std::vector<PathStep> steps;
  if (error || !HostSteps(working, drive, steps)) return;
  while (!steps.empty() && DosTextOf(drive->letter, steps).size() > kMaxDosPath) steps.pop_back();
  drive->cwd = steps;
  HostDir dir;
  // When the directory can't be reached, nothing is remembered for it, but it still becomes
  // current.
  if (ReachDirectory(*drive, steps, false, dir) == kDosOk) RememberDirectory(*drive, steps, dir);
  RawState().current = drive->letter;
}

std::vector<DosDrive> DosDrives() {
  std::vector<DosDrive> drives;
  for (const DriveState& drive : GetState().drives) drives.push_back({drive.letter, drive.root});
  return drives;
}

bool DosDriveSelectable(char letter) {
  const DriveState* drive = FindDrive(letter);
  return drive != nullptr && IsEnterableDirectory(drive->root);
}

char DosCurrentDrive() {
  return CurrentDrive().letter;
}

uint8_t BiosEquipmentByte() {
  return kEquipmentNoFloppy;
}
