// Directories: each drive's own current directory, the set-current-directory
// forms, and making and removing directories.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos.h"
#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_host_entry.h"
#include "platform/dos/dos_name_table.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_short_names.h"

using namespace dos;

uint16_t DosGetCurDir(uint8_t drive, std::string& path) {
  // Drive 0 is the current one; otherwise the number counts from A:, so 3 gives 'A' + 2 = 'C'.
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
    // The drive switches before the directory is looked up and stays switched if that fails:
    // "D:\NOPE" returns an error with D: current and its old directory kept.
    GetState().current = FindDrive(path[0])->letter;
    path.remove_prefix(2);
    if (path.empty()) return kDosOk;
  }
  DriveState* drive = nullptr;
  std::vector<PathStep> steps;
  HostDir dir;
  if (uint16_t status = ResolveDirectory(path, drive, steps, dir); status != kDosOk) return status;
  // The limit counts the full text with drive letter, so a short relative name can still fail deep
  // in a tree.
  if (DosTextOf(drive->letter, steps).size() > kMaxDosPath) return kDosPathNotFound;
  if (!IsEnterableDirectory(dir.path)) return kDosAccessDenied;
  // Reached only after every check has passed, so a failure leaves the drive's directory as it
  // was.
  drive->cwd = steps;
  RememberDirectory(*drive, steps, dir);
  return kDosOk;
}

uint16_t DosMkDir(std::string_view name) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  if (target.found) return kDosAccessDenied;
  // Only the check uses upper case; the directory is made under the name as typed.
  if (!IsValidShortName(UpperAscii(target.last))) return kDosPathNotFound;
  if (mkdir(target.host.c_str(), 0777) != 0) return StatusFromErrno(errno, true);
  NoteAdded(target.parent.path, target.entry.host);
  return kDosOk;
}

uint16_t DosMkDirHostName(std::string_view hostName, std::string& shortName) {
  shortName.clear();
  // A slash, backslash or colon would let the lookup below read the name as a path into another
  // folder or drive.
  if (hostName.empty() || hostName == "." || hostName == ".." ||
      hostName.find_first_of("/\\:") != std::string_view::npos)
    return kDosPathNotFound;
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(hostName, target); status != kDosOk) return status;
  if (target.found) return kDosAccessDenied;
  if (mkdir(target.host.c_str(), 0777) != 0) return StatusFromErrno(errno, true);
  NoteAdded(target.parent.path, target.entry.host);
  // The 8.3 name is learned by a second lookup, after NoteAdded. If that finds nothing, shortName
  // stays empty though the call succeeds.
  ResolvedPath made;
  if (ResolveEntry(hostName, made) == kDosOk && made.found) shortName = made.entry.shortName;
  return kDosOk;
}

uint16_t DosRmDir(std::string_view name) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  struct stat st;
  // lstat looks at the entry itself, so a link to a directory is refused here.
  if (!target.found || lstat(target.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return kDosPathNotFound;
  // Each drive keeps its own current directory, so all are compared, not just the current drive's.
  for (const DriveState& drive : GetState().drives)
    if (SameHostEntry(target.host, HostPathOf(drive, drive.cwd))) return kDosCurrentDirectory;
  if (rmdir(target.host.c_str()) != 0) return StatusFromErrno(errno, true);
  NoteRemoved(target.parent.path, target.entry.host);
  return kDosOk;
}
