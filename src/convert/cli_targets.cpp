// The converter's targets: one look at each target folder, then every
// decision made from what the call knows, and each file made in one step.
#include "convert/cli_targets.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "convert/cli_report.h"
#include "platform/host_links.h"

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

FolderNames& NamesIn(CliTargets& targets, const std::string& folder) {
  auto [it, added] = targets.folders.try_emplace(folder);
  if (added) {
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error))
      it->second.found.insert(entry->path().filename().string());
  }
  return it->second;
}

constexpr const char* kExists = "exists; not replaced (--force replaces it)";

// Replaces the target that exists, when asked to; the complaint otherwise.
std::string ReplaceTarget(CliTargets& targets, const CliOutput& output, const std::string& target) {
  if (!targets.request.force) return kExists;
  if (!HostLinkMayBeFollowed(target)) return kPlantedLinkRefusal;
  const HostFileId none{~0ull, ~0ull};
  switch (HostReplaceFile(target, output.bytes, true, output.notSameAs ? *output.notSameAs : none)) {
    case HostWrite::Written:
      return {};
    case HostWrite::Exists:
      return kExists;
    case HostWrite::Directory:
      return NotAFileComplaint(target);
    case HostWrite::SameAsRead:
      return "is the file being converted; not replaced";
    case HostWrite::Failed:
      break;
  }
  return "cannot be written";
}

// Creates the new target in its folder; the complaint when that fails.
std::string CreateTarget(CliTargets& targets, CliOutput& output, const std::string& target) {
  const int unnamed = std::exchange(output.unnamed, -1);
  if (targets.open.fd < 0 || targets.open.path != output.folder)
    if (!HostOpenFolder(output.folder, targets.open)) {
      HostDropFile(unnamed);
      return "cannot be written";
    }
  switch (unnamed >= 0 ? HostLinkFile(targets.open, unnamed, output.name)
                       : HostCreateFile(targets.open, output.name, output.bytes)) {
    case HostCreate::Created:
      return {};
    case HostCreate::Exists:
      // Made by someone else since the folder was read.
      return ReplaceTarget(targets, output, target);
    case HostCreate::Failed:
      break;
  }
  return "cannot be written";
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

NameSeen LookUp(const CliTargets& targets, const FolderNames& names, const std::string& name) {
  NameSeen seen;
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
  const auto [from, to] = names.found.equal_range(name);
  seen.found = std::find(from, to, name) != to;
  if (!seen.found && from != to) seen.other = *from;
  return seen;
}

void NoteWritten(CliTargets& targets, FolderNames& names, size_t input, const CliOutput& output) {
  auto ext = std::find(targets.extensions.begin(), targets.extensions.end(), output.extension);
  if (ext == targets.extensions.end()) ext = targets.extensions.insert(ext, output.extension);
  const uint64_t code = static_cast<uint64_t>(input) << 8 |
                        static_cast<uint64_t>(ext - targets.extensions.begin());
  names.written.emplace(CaseBlindHash{}(output.name), code);
}

}  // namespace

std::string PutOutput(CliTargets& targets, size_t input, CliOutput& output) {
  const std::string target = ShownTarget(output);
  FolderNames& names = NamesIn(targets, output.folder);
  const NameSeen seen = LookUp(targets, names, output.name);
  std::string why;
  if (seen.writtenFrom != SIZE_MAX)
    why = "exists; not replaced (just written from " + targets.request.files[seen.writtenFrom] + ")";
  else if (!seen.found && !seen.other.empty())
    why = "clashes with " + seen.other + " (names differing only in case)";
  else if (seen.found)
    why = ReplaceTarget(targets, output, target);
  else
    why = CreateTarget(targets, output, target);
  HostDropFile(std::exchange(output.unnamed, -1));  // when it was not named
  if (!why.empty()) return why;
  NoteWritten(targets, names, input, output);
  return {};
}

void CloseTargets(CliTargets& targets) {
  HostCloseFolder(targets.open);
}
