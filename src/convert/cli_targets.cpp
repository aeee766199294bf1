// The converter's targets: one look at each target folder, then every
// decision made from what the call knows, and each file made in one step.
#include "convert/cli_targets.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>

#include "convert/cli_report.h"
#include "platform/host_files.h"

namespace fs = std::filesystem;

size_t CaseBlindHash::operator()(const std::string& text) const {
  size_t hash = 14695981039346656037ull;  // FNV-1a of the lower-case bytes
  for (unsigned char c : text) hash = (hash ^ static_cast<size_t>(std::tolower(c))) * 1099511628211ull;
  return hash;
}

bool CaseBlindEqual::operator()(const std::string& a, const std::string& b) const {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

namespace {

// Asking for a name's case variants costs up to 2^letters look-ups; past
// a few outputs in one folder reading it once is cheaper.
constexpr size_t kMostLettersAsked = 8;
constexpr size_t kNamesAskedBeforeReading = 16;

void ReadFolder(const std::string& folder, FolderNames& names) {
  names.read = true;
  std::error_code error;
  for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
       !error && entry != end; entry.increment(error))
    names.found.insert(entry->path().filename().string());
}

constexpr const char* kExists = "exists; not replaced (--force replaces it)";

ReplaceRequest RequestFor(const CliRequest& request, const CliOutput& output) {
  ReplaceRequest replace;
  replace.mayReplace = request.force;
  replace.notSameAs = output.notSameAs;
  return replace;
}

std::string WhyNot(ReplaceResult result, const std::string& target, int error) {
  switch (result) {
    case ReplaceResult::kOk:
      return {};
    case ReplaceResult::kExists:
      return kExists;
    case ReplaceResult::kNotFile:
      return NotAFileComplaint(target);
    case ReplaceResult::kSameFile:
      return "is the file being converted; not replaced";
    case ReplaceResult::kLinkRefused:
      return kPlantedLinkRefusal;
    case ReplaceResult::kFailed:
      break;
  }
  const std::string standing = StandingComplaint(target);
  if (!standing.empty()) return standing;
  // The host's reason: a full disk, a folder the user may not write, ...
  return WithHostReason("cannot be written", error);
}

}  // namespace

void NameOutput(const CliRequest& request, const std::string& input, const std::string& extension,
                CliOutput& output) {
  const fs::path source(input);
  output.extension = extension;
  output.name = source.stem().string() + "." + ExtensionLike(source, extension);
  output.folder =
      (request.outDir.empty() ? source.parent_path() : fs::path(request.outDir)).string();
}

std::string ShownTarget(const CliOutput& output) {
  return output.folder.empty() ? output.name : (fs::path(output.folder) / output.name).string();
}

namespace {

// What the folder holds under the output's name, ignoring case.
struct NameSeen {
  std::string other;          // a name differing only in case, when that is all there is
  bool found = false;         // the name itself was in the folder
  size_t writtenFrom = SIZE_MAX;  // the input this call wrote the name from
};

NameSeen LookUp(const CliTargets& targets, const std::string& folder, FolderNames& names,
                const std::string& name) {
  NameSeen seen;
  for (auto [it, end] = names.writtenNamed.equal_range(name); it != end; ++it) {
    if (it->first == name) {
      seen.writtenFrom = it->second;
      return seen;
    }
    seen.other = it->first;
  }
  for (auto [it, end] = names.written.equal_range(CaseBlindHash{}(name)); it != end; ++it) {
    CliOutput earlier;
    const size_t input = it->second >> 8;
    NameOutput(targets.request, targets.request.files[input], targets.extensions[it->second & 0xFF],
               earlier);
    if (earlier.name == name) {
      seen.writtenFrom = input;
      return seen;
    }
    if (CaseBlindEqual{}(earlier.name, name)) seen.other = earlier.name;
  }
  if (!names.read && names.namesAsked < kNamesAskedBeforeReading &&
      HostNameIgnoringCase(folder, name, kMostLettersAsked, seen.found, seen.other)) {
    ++names.namesAsked;
    return seen;
  }
  if (!names.read) ReadFolder(folder, names);
  const auto [from, to] = names.found.equal_range(name);
  seen.found = std::find(from, to, name) != to;
  if (!seen.found && from != to) seen.other = *from;
  return seen;
}

// The key of a target folder in CliTargets::folders: its identity, or the
// text as given for one that cannot be looked at (nothing is written there).
const std::string& FolderKey(CliTargets& targets, const std::string& folder) {
  auto [key, added] = targets.folderKeys.try_emplace(folder);
  if (!added) return key->second;
  HostFileId id;
  if (HostFileIdOf(folder.empty() ? "." : folder, id))
    key->second = '\0' + std::to_string(id.device) + ':' + std::to_string(id.inode);
  else
    key->second = folder;
  return key->second;
}

void NoteWritten(CliTargets& targets, FolderNames& names, size_t input, const CliOutput& output) {
  if (output.extension.empty()) {
    names.writtenNamed.emplace(output.name, input);
    return;
  }
  auto ext = std::find(targets.extensions.begin(), targets.extensions.end(), output.extension);
  if (ext == targets.extensions.end()) ext = targets.extensions.insert(ext, output.extension);
  const uint64_t code = static_cast<uint64_t>(input) << 8 |
                        static_cast<uint64_t>(ext - targets.extensions.begin());
  names.written.emplace(CaseBlindHash{}(output.name), code);
}

}  // namespace

void StageOutput(const CliRequest& request, CliOutput& output, bool expectNew) {
  ReplaceRequest replace = RequestFor(request, output);
  replace.expectNew = expectNew;
  StageFile(ShownTarget(output), replace, output.bytes, output.staged);
}

std::string PutOutput(CliTargets& targets, size_t input, CliOutput& output) {
  const std::string target = ShownTarget(output);
  FolderNames& names = targets.folders[FolderKey(targets, output.folder)];
  const NameSeen seen = LookUp(targets, output.folder, names, output.name);
  std::string why;
  if (seen.writtenFrom != SIZE_MAX) {
    why = "exists; not replaced (just written from " + targets.request.files[seen.writtenFrom] + ")";
  } else if (!seen.found && !seen.other.empty()) {
    why = "clashes with " + seen.other + " (names differing only in case)";
  } else if (seen.found && !targets.request.force) {
    // Only a file is worth the hint that --force replaces it.
    const std::string standing = StandingComplaint(target);
    why = standing.empty() ? kExists : standing;
  } else {
    // What was staged stands only when the target is as the folder showed
    // it; otherwise the file is written again here, from what stands now.
    const bool asListed = output.staged.begun == ReplaceResult::kOk &&
                          output.staged.pending.existed == seen.found;
    if (!asListed) StageOutput(targets.request, output, false);
    int error = 0;
    ReplaceResult result = CommitStagedFile(output.staged, &error);
    if (result == ReplaceResult::kExists && targets.request.force) {
      // Made by someone else since it was staged: --force replaces it.
      StageOutput(targets.request, output, false);
      result = CommitStagedFile(output.staged, &error);
    }
    why = WhyNot(result, target, error);
  }
  DropStagedFile(output.staged);  // when it was not named
  if (!why.empty()) return why;
  NoteWritten(targets, names, input, output);
  return {};
}
