// Drives and directories: the host's drive table (C: the root, D: the home
// directory, mounted media after), each drive's own current directory, the
// set-current-directory forms, and making and removing directories.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/dos_host.h"

using namespace dos;

namespace {

// Equipment byte: 80-column colour display (bits 4-5 = 10), no floppy (bit 0 clear).
constexpr uint8_t kEquipmentNoFloppy = 0x20;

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
  // Without a name the path would be "/media/" itself, and the folders of the users would be taken
  // for media.
  if (!user.empty()) {
    bases.push_back("/media/" + user);
    bases.push_back("/run/media/" + user);
  }
  for (const std::string& base : bases) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(base, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code kindError;
      if (it->is_directory(kindError)) found.push_back(it->path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Follows links. Entering takes search permission only, so a directory that can be entered but not
// listed passes.
bool IsEnterableDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

// Device and inode together tell one entry from another whatever path leads to it; a path that
// can't be examined equals nothing.
bool SameHostEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

void DosSetDrives(const std::vector<DosDrive>& drives, char current) {
  State& state = GetState();
  // Each drive's current directory goes with its entry; the new entries start at their roots.
  state.drives.clear();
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
    std::filesystem::path canonical = std::filesystem::canonical(home, error);
    if (!error && canonical != "/" && std::filesystem::is_directory(canonical, error))
      drives.push_back({'D', home});
  }
  for (const std::string& media : MountedMedia()) {
    // Letters run on from the last drive: media start at E: with a home drive, at D: without.
    // Media past Z: are left out.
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
  // Without a drive for the working directory, C: stays current at its root.
  if (error || !HostSteps(working, drive, steps)) return;
  while (!steps.empty() && DosTextOf(drive->letter, steps).size() > kMaxDosPath) steps.pop_back();
  drive->cwd = steps;
  GetState().current = drive->letter;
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

// Drive 0 is the current one and 1 is A:, so 3 gives 'A' + 3 - 1 = 'C'. `path` is left alone when
// the drive isn't in the table.
uint16_t DosGetCurDir(uint8_t drive, std::string& path) {
  const DriveState* state =
      drive == 0 ? &CurrentDrive() : FindDrive(static_cast<char>('A' + drive - 1));
  if (state == nullptr) return kDosInvalidDrive;
  path = DosTextOf(state->letter, state->cwd);
  return kDosOk;
}

uint16_t DosChDir(std::string_view path) {
  if (path.empty()) return kDosOk;
  if (path.size() >= 2 && path[1] == ':') {
    if (!DosDriveSelectable(path[0])) return kDosInvalidDrive;
    // The switch comes before the directory is resolved and stays in force when that fails; "D:"
    // alone ends here with D:'s own directory unchanged.
    GetState().current = FindDrive(path[0])->letter;
    path.remove_prefix(2);
    if (path.empty()) return kDosOk;
  }
  DriveState* drive = nullptr;
  std::vector<PathStep> steps;
  if (uint16_t status = ResolveDirectory(path, drive, steps); status != kDosOk) return status;
  if (DosTextOf(drive->letter, steps).size() > kMaxDosPath) return kDosPathNotFound;
  if (!IsEnterableDirectory(HostPathOf(*drive, steps))) return kDosAccessDenied;
  // Set last, so a path that fails a check above leaves the drive's directory as it was.
  drive->cwd = steps;
  return kDosOk;
}

// ResolveEntry also succeeds when just the last component is missing, which is the case wanted
// here; an existing file or directory of that name is refused.
uint16_t DosMkDir(std::string_view name) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  if (target.found) return kDosAccessDenied;
  // Case doesn't matter, the form does: "newdir" passes as NEWDIR, "new.text" fails on its
  // four-letter extension.
  if (!IsValidShortName(UpperAscii(target.last))) return kDosPathNotFound;
  if (mkdir(target.host.c_str(), 0777) != 0) return StatusFromErrno(errno, true);
  NoteAdded(target.parentHost, target.last);
  return kDosOk;
}

uint16_t DosRmDir(std::string_view name) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  struct stat st;
  // lstat doesn't follow links, so a link to a directory is refused and stays.
  if (!target.found || lstat(target.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return kDosPathNotFound;
  // Every drive's current directory counts, not just the current drive's. Comparing host entries
  // catches a directory reached through two drives, such as one in the home directory that C:
  // reaches too.
  for (const DriveState& drive : GetState().drives)
    if (SameHostEntry(target.host, HostPathOf(drive, drive.cwd))) return 16;
  if (rmdir(target.host.c_str()) != 0) return StatusFromErrno(errno, true);
  // The cache goes by host names, so it gets the one found, which may differ from the 8.3 name
  // given.
  NoteRemoved(target.parentHost, target.entry.host);
  return kDosOk;
}
