// DOS paths over host paths: the walk of a DOS path through the 8.3 name
// tables, and the DOS path of a host path.
#include "platform/dos/dos_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/dos.h"
#include "platform/dos/dos_name_table.h"
#include "platform/dos/dos_sequence.h"

namespace dos {

// The slash is added only when `dir` does not already end in one, so "/" and "a" give "/a" and not
// "//a". An empty `dir` gives "/a" too, an absolute path.
std::string HostJoin(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string HostPathOf(const DriveState& drive, const std::vector<PathStep>& steps) {
  std::string path = drive.root;
  for (const PathStep& step : steps) path = HostJoin(path, step.host);
  return path;
}

// The drive text already ends in a backslash, so one is added only before the second and later
// steps: no steps give "C:\", two give "C:\A\B". This text is also the key of `knownDirs`, so both
// users of that map must build it here.
std::string DosTextOf(char letter, const std::vector<PathStep>& steps) {
  std::string text{letter, ':', '\\'};
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i != 0) text += '\\';
    text += steps[i].shortName;
  }
  return text;
}

// Fills `dir` from the held identity, or asks the host and then holds the answer. With `check`,
// the identity must match the one recorded for this DOS path; a path with no record passes.
// Nothing is recorded here: that is left to RememberDirectory. `dir` is filled in even when the
// check refuses it.
uint16_t ReachDirectory(const DriveState& drive, const std::vector<PathStep>& steps, bool check,
                        HostDir& dir) {
  dir.path = HostPathOf(drive, steps);
  if (!HeldDirectory(dir)) {
    dir.held = false;
    if (uint16_t status = DirectoryIdentity(dir.path, dir.id, dir.mtime); status != kDosOk)
      return kDosPathNotFound;
    HoldDirectory(dir);
  }
  if (check) {
    const auto& known = GetState().knownDirs;
    auto it = known.find(DosTextOf(drive.letter, steps));
    if (it != known.end() && !(it->second == dir.id)) return kDosPathNotFound;
  }
  return kDosOk;
}

void RememberDirectory(const DriveState& drive, const std::vector<PathStep>& steps,
                       const HostDir& dir) {
  // An existing record is left as it was by try_emplace, so `it->second` is still the old identity
  // below. InheritNames needs that old value and must run before it is overwritten.
  auto [it, added] = GetState().knownDirs.try_emplace(DosTextOf(drive.letter, steps), dir.id);
  if (!added && !(it->second == dir.id)) {
    InheritNames(it->second, dir.id);
    it->second = dir.id;
  }
}

namespace {

// Splits off a leading drive letter and colon; null drive when it is unknown.
bool TakeDrive(std::string_view& text, DriveState*& drive) {
  // The prefix is cut from the caller's own view, so "C:FOO" leaves "FOO", which StartOf then
  // takes from that drive's current directory, while "C:\FOO" starts at the root.
  if (text.size() >= 2 && text[1] == ':') {
    drive = FindDrive(text[0]);
    text.remove_prefix(2);
    return drive != nullptr;
  }
  drive = &CurrentDrive();
  return true;
}

// The parts are views into `text`, which must outlive them. The `<=` lets a trailing backslash
// yield a last empty part: "A\" gives "A" and "", and empty text gives one empty part. The result
// therefore has at least one element, which ResolveEntry needs for `parts.back()`.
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
// With `check`, each is reached through directories that are still the ones
// last seen at their paths.
uint16_t WalkDirectories(const DriveState& drive, const std::vector<std::string_view>& parts,
                         bool check, std::vector<PathStep>& steps) {
  for (std::string_view part : parts) {
    // Empty parts come from doubled or trailing backslashes, so "A\\B" walks like "A\B".
    if (part.empty() || part == ".") continue;
    // Going up drops the last step taken and does not ask the host for its parent, so a directory
    // entered through a link is left the way it was entered. Going above the drive's root is an
    // error.
    if (part == "..") {
      if (steps.empty()) return kDosPathNotFound;
      steps.pop_back();
      continue;
    }
    // Within a call sequence, a step an earlier call took is taken again
    // without asking the host: the calls follow one another at once, and a
    // change trusts no directory the lookups did.
    PathStep held;
    // Taken before the step is pushed, because the same parent path must serve as the key for both
    // HeldStep and HoldStep.
    const std::string parent = HostPathOf(drive, steps);
    if (HeldStep(parent, part, check, held)) {
      steps.push_back(std::move(held));
      continue;
    }
    HostDir dir;
    if (ReachDirectory(drive, steps, check, dir) != kDosOk) return kDosPathNotFound;
    NameLookup found;
    if (LookupName(dir, part, found) != kDosOk || !found.found) return kDosPathNotFound;
    struct stat st;
    // stat follows links, so a link to a directory can be walked through while the step keeps the
    // link's own name.
    if (stat(HostJoin(dir.path, found.host).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return kDosPathNotFound;
    // The step takes the names from the table and not the typed part, so DOS text built from it
    // shows the 8.3 name however the caller spelled it. It is held only now, after the directory
    // test has passed.
    steps.push_back({found.host, found.shortName});
    HoldStep(parent, part, check, steps.back());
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

// The drive whose root is the longest prefix of a canonical path, and how
// many of the path's components that root takes.
DriveState* DriveHolding(const std::vector<std::string>& parts, size_t& depth) {
  DriveState* drive = nullptr;
  depth = 0;
  for (DriveState& candidate : GetState().drives) {
    std::error_code error;
    // `parts` is canonical, so each root must be made canonical too before the components can be
    // compared. A root that cannot be resolved is skipped.
    std::filesystem::path root = std::filesystem::canonical(candidate.root, error);
    if (error) continue;
    std::vector<std::string> rootParts;
    for (const auto& part : root)
      if (!part.empty() && part != "/") rootParts.push_back(part.string());
    // The size test must come first, since std::equal reads as many elements of `parts` as the
    // root has. Comparing whole components keeps a root "/home/a" from claiming "/home/ab".
    if (rootParts.size() > parts.size() ||
        !std::equal(rootParts.begin(), rootParts.end(), parts.begin()))
      continue;
    // With roots "/" and "/home/x", the path "/home/x/y" goes to the second, at depth 2. On a tie
    // the earlier drive stays. The null test lets "/" be chosen at all, as its depth of 0 would
    // otherwise count as no improvement.
    if (drive != nullptr && rootParts.size() <= depth) continue;
    drive = &candidate;
    depth = rootParts.size();
  }
  return drive;
}

}  // namespace

// Every component, the last included, must be a directory. Empty text gives the current directory.
// Identities are not compared with `knownDirs` here, unlike in ResolveEntry.
uint16_t ResolveDirectory(std::string_view text, DriveState*& drive, std::vector<PathStep>& steps,
                          HostDir& dir) {
  if (!TakeDrive(text, drive)) return kDosInvalidDrive;
  steps = StartOf(*drive, text);
  if (uint16_t status = WalkDirectories(*drive, SplitComponents(text), false, steps);
      status != kDosOk)
    return status;
  return ReachDirectory(*drive, steps, false, dir);
}

bool SplitHostTarget(std::string_view text, std::string_view& dir, std::string_view& host) {
  const size_t mark = text.find(kHostNameMark);
  if (mark == std::string_view::npos) return false;
  // The mark counts only at the start of a component. `dir` keeps its trailing separator, so "C:\"
  // before the mark still means the root and "C:" the drive's current directory.
  if (mark != 0 && text[mark - 1] != '\\' && text[mark - 1] != ':') return false;
  dir = text.substr(0, mark);
  host = text.substr(mark + 1);
  return true;
}

// Returns kDosOk for a missing last component too, as long as its directory is reached: callers
// must test `found`, and `host` is then the path a create would use.
uint16_t ResolveEntry(std::string_view text, ResolvedPath& out) {
  if (TakeKeptLookup(text, out)) return kDosOk;
  out = ResolvedPath{};
  if (text.empty()) return kDosFileNotFound;
  // A last component marked as a host name (DosHostTarget) is looked up as
  // one, whatever characters it holds.
  std::string_view host;
  // `text` is both input and output here; this works because SplitHostTarget reads its own copy of
  // the view. Afterwards `text` holds only the directory part, so no component is popped from
  // `parts` below.
  out.byHost = SplitHostTarget(text, text, host);
  if (!TakeDrive(text, out.drive)) return kDosInvalidDrive;
  out.dirs = StartOf(*out.drive, text);
  std::vector<std::string_view> parts = SplitComponents(text);
  std::string_view last = host;
  if (!out.byHost) {
    last = parts.back();
    parts.pop_back();
  }
  // Paths such as "C:\" or "A\.." name no entry in a parent directory and end here; DosToHostPath
  // then tries them through ResolveDirectory.
  if (last.empty() || last == "." || last == "..") return kDosPathNotFound;
  if (uint16_t status = WalkDirectories(*out.drive, parts, true, out.dirs); status != kDosOk)
    return status;
  if (ReachDirectory(*out.drive, out.dirs, true, out.parent) != kDosOk) return kDosPathNotFound;
  out.last = std::string(last);
  NameLookup found;
  const uint16_t looked = out.byHost ? LookupHostName(out.parent, last, found)
                                     : LookupName(out.parent, last, found);
  if (looked != kDosOk) return kDosPathNotFound;
  out.found = found.found;
  out.entry = {found.host, found.shortName};
  out.host = HostJoin(out.parent.path, found.host);
  out.seen = found.seen;
  return kDosOk;
}

// The path must exist, since canonical fails otherwise, and its links are resolved. For a drive
// root "/home/x", the path "/home/x/y" skips two components and yields the single step "y". An
// entry without an 8.3 name is given one on the way. After a failure `steps` may be partly filled.
bool HostSteps(const std::filesystem::path& host, DriveState*& drive,
               std::vector<PathStep>& steps) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::canonical(host, error);
  if (error) return false;
  std::vector<std::string> parts;
  for (const auto& part : full)
    if (!part.empty() && part != "/") parts.push_back(part.string());
  size_t depth = 0;
  drive = DriveHolding(parts, depth);
  if (drive == nullptr) return false;
  steps.clear();
  for (size_t i = depth; i < parts.size(); ++i) {
    HostDir dir;
    if (ReachDirectory(*drive, steps, false, dir) != kDosOk) return false;
    PathStep step{parts[i], ""};
    if (!ShortNameOf(dir, step.host, step.shortName)) return false;
    steps.push_back(step);
  }
  return true;
}

}  // namespace dos

using namespace dos;

// Success does not mean the entry exists: for a missing name in a reachable directory, `host` is
// the path a create would make.
bool DosToHostPath(std::string_view name, std::string& host) {
  ResolvedPath resolved;
  if (ResolveEntry(name, resolved) == kDosOk) {
    host = std::move(resolved.host);
    return true;
  }
  DriveState* drive = nullptr;
  std::vector<PathStep> steps;
  HostDir dir;
  if (ResolveDirectory(name, drive, steps, dir) != kDosOk) return false;
  host = std::move(dir.path);
  return true;
}

bool DosToHostPath(std::string_view name, std::filesystem::path& host) {
  std::string text;
  if (!DosToHostPath(name, text)) return false;
  host = std::move(text);
  return true;
}

bool HostToDosPath(const std::filesystem::path& host, std::string& dos) {
  // The folders are resolved; the last component stays as given, so that a
  // link is named as itself and not as the file it leads to.
  std::filesystem::path last = host.filename();
  std::filesystem::path folder = host.parent_path();
  // A path ending in a slash has an empty filename, and "." or ".." cannot be kept as a last
  // component, so the whole path is resolved as a folder.
  if (last.empty() || last == "." || last == "..") {
    last.clear();
    folder = host;
  } else if (folder.empty()) {
    // A bare file name has an empty parent, which canonical would refuse; "." stands for the
    // process's current directory.
    folder = ".";
  }
  DriveState* drive = nullptr;
  std::vector<PathStep> steps;
  if (!HostSteps(folder, drive, steps)) return false;
  if (!last.empty()) {
    HostDir dir;
    PathStep step{last.string(), ""};
    if (ReachDirectory(*drive, steps, false, dir) != kDosOk ||
        !ShortNameOf(dir, step.host, step.shortName))
      return false;
    steps.push_back(step);
  }
  dos = DosTextOf(drive->letter, steps);
  return true;
}

// Builds the form SplitHostTarget takes apart. No backslash is added after "C:", because that
// would turn the drive's current directory into its root; an empty `dir` means the current
// directory of the current drive.
std::string DosHostTarget(std::string_view dir, std::string_view host) {
  std::string path(dir);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  path += kHostNameMark;
  path += host;
  return path;
}

uint16_t DosHostNameOf(std::string_view name, std::string& host) {
  ResolvedPath resolved;
  if (uint16_t status = ResolveEntry(name, resolved); status != kDosOk) return status;
  // ResolveEntry reports a missing entry as kDosOk, so it is turned into an error here.
  if (!resolved.found) return kDosFileNotFound;
  host = resolved.entry.host;
  return kDosOk;
}

bool DosShownPath(std::string_view name, std::string& shown) {
  ResolvedPath resolved;
  if (ResolveEntry(name, resolved) != kDosOk || !resolved.found) return false;
  std::string_view dir, host;
  // For a marked name only the directory part decides, since the host name itself may hold a
  // backslash or colon. A bare name is shown as its 8.3 name alone; "A\X" is shown in full from
  // the drive letter, even though it was given relative.
  const bool bare = SplitHostTarget(name, dir, host) ? dir.empty()
                                                     : name.find_first_of("\\:") == name.npos;
  if (bare) {
    shown = resolved.entry.shortName;
    return true;
  }
  std::vector<PathStep> steps = resolved.dirs;
  steps.push_back(resolved.entry);
  shown = DosTextOf(resolved.drive->letter, steps);
  return true;
}
