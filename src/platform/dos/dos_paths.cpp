// DOS paths over host paths: the walk of a DOS path through the 8.3 name
// tables, and the DOS path of a host path.
#include "platform/dos/dos_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/dos.h"
#include "platform/dos/dos_host_entry.h"
#include "platform/dos/dos_name_table.h"

namespace dos {

std::string HostJoin(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string HostPathOf(const DriveState& drive, const std::vector<PathStep>& steps) {
  std::string path = drive.root;
  for (const PathStep& step : steps) path = HostJoin(path, step.host);
  return path;
}

std::string DosTextOf(char letter, const std::vector<PathStep>& steps) {
  std::string text{letter, ':', '\\'};
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i != 0) text += '\\';
    text += steps[i].shortName;
  }
  return text;
}

namespace {

// Splits off a leading drive letter and colon; null drive when it is unknown.
bool TakeDrive(std::string_view& text, DriveState*& drive) {
  if (text.size() >= 2 && text[1] == ':') {
    drive = FindDrive(text[0]);
    text.remove_prefix(2);
    return drive != nullptr;
  }
  drive = &CurrentDrive();
  return true;
}

std::vector<std::string_view> SplitComponents(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Walks directory components from `steps` on; every one must be a directory.
uint16_t WalkDirectories(const DriveState& drive, const std::vector<std::string_view>& parts,
                         std::vector<PathStep>& steps) {
  for (std::string_view part : parts) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (steps.empty()) return kDosPathNotFound;
      steps.pop_back();
      continue;
    }
    std::string dir = HostPathOf(drive, steps);
    PathStep found;
    if (LookupName(dir, part, found) != kDosOk) return kDosPathNotFound;
    if (!IsDirectory(HostJoin(dir, found.host))) return kDosPathNotFound;
    steps.push_back(found);
  }
  return kDosOk;
}

// The start of a walk: the root for "\...", else the drive's current directory.
std::vector<PathStep> StartOf(const DriveState& drive, std::string_view& text) {
  if (!text.empty() && text.front() == '\\') {
    text.remove_prefix(1);
    return {};
  }
  return drive.cwd;
}

}  // namespace

uint16_t ResolveDirectory(std::string_view text, DriveState*& drive, std::vector<PathStep>& steps) {
  if (!TakeDrive(text, drive)) return kDosInvalidDrive;
  steps = StartOf(*drive, text);
  if (text.empty()) return kDosOk;
  return WalkDirectories(*drive, SplitComponents(text), steps);
}

uint16_t ResolveEntry(std::string_view text, ResolvedPath& out) {
  out = ResolvedPath{};
  if (text.empty()) return kDosFileNotFound;
  if (!TakeDrive(text, out.drive)) return kDosInvalidDrive;
  out.dirs = StartOf(*out.drive, text);
  std::vector<std::string_view> parts = SplitComponents(text);
  std::string_view last = parts.back();
  parts.pop_back();
  if (last.empty() || last == "." || last == "..") return kDosPathNotFound;
  if (uint16_t status = WalkDirectories(*out.drive, parts, out.dirs); status != kDosOk)
    return status;
  out.parentHost = HostPathOf(*out.drive, out.dirs);
  out.last = std::string(last);
  uint16_t status = LookupName(out.parentHost, last, out.entry);
  if (status == kDosOk) {
    out.found = true;
    out.host = HostJoin(out.parentHost, out.entry.host);
    return kDosOk;
  }
  if (status != kDosFileNotFound) return kDosPathNotFound;
  out.host = HostJoin(out.parentHost, out.last);
  return kDosOk;
}

bool HostSteps(const std::filesystem::path& host, DriveState*& drive,
               std::vector<PathStep>& steps) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::canonical(host, error);
  if (error) return false;
  std::vector<std::string> parts;
  for (const auto& part : full)
    if (!part.empty()) parts.push_back(part.string());
  // The drive whose root is the longest prefix of the path.
  drive = nullptr;
  size_t depth = 0;
  for (DriveState& candidate : GetState().drives) {
    std::filesystem::path root = std::filesystem::canonical(candidate.root, error);
    if (error) continue;
    std::vector<std::string> rootParts;
    for (const auto& part : root)
      if (!part.empty()) rootParts.push_back(part.string());
    if (rootParts.size() > parts.size() ||
        !std::equal(rootParts.begin(), rootParts.end(), parts.begin()))
      continue;
    if (drive != nullptr && rootParts.size() <= depth) continue;
    drive = &candidate;
    depth = rootParts.size();
  }
  if (drive == nullptr) return false;
  steps.clear();
  std::string dir = drive->root;
  for (size_t i = depth; i < parts.size(); ++i) {
    PathStep step{parts[i], ""};
    if (!ShortNameOf(dir, step.host, step.shortName)) return false;
    steps.push_back(step);
    dir = HostJoin(dir, step.host);
  }
  return true;
}

}  // namespace dos

using namespace dos;

bool DosToHostPath(std::string_view name, std::filesystem::path& host) {
  ResolvedPath resolved;
  if (ResolveEntry(name, resolved) == kDosOk) {
    host = resolved.host;
    return true;
  }
  DriveState* drive = nullptr;
  std::vector<PathStep> steps;
  if (ResolveDirectory(name, drive, steps) != kDosOk) return false;
  host = HostPathOf(*drive, steps);
  return true;
}

bool HostToDosPath(const std::filesystem::path& host, std::string& dos) {
  DriveState* drive = nullptr;
  std::vector<PathStep> steps;
  if (!HostSteps(host, drive, steps)) return false;
  dos = DosTextOf(drive->letter, steps);
  return true;
}
