// The converter's targets: one look at each target folder, then every
// decision made from what the call knows, and each file made in one step.
#include "convert/cli_targets.h"

#include <algorithm>
#include <cctype>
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
      it->second.emplace(entry->path().filename().string(), 0);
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
  output.name = source.stem().string() + "." + ExtensionLike(source, extension);
  output.folder =
      (request.outDir.empty() ? source.parent_path() : fs::path(request.outDir)).string();
}

std::string ShownTarget(const CliOutput& output) {
  return output.folder.empty() ? output.name : (fs::path(output.folder) / output.name).string();
}

std::string PutOutput(CliTargets& targets, size_t input, CliOutput& output) {
  const std::string target = ShownTarget(output);
  FolderNames& names = NamesIn(targets, output.folder);
  const auto [from, to] = names.equal_range(output.name);
  const auto exact =
      std::find_if(from, to, [&](const auto& entry) { return entry.first == output.name; });
  std::string why;
  if (exact == to && from != to)
    why = "clashes with " + from->first + " (names differing only in case)";
  else if (exact != to && exact->second != 0)
    why = "exists; not replaced (just written from " + targets.request.files[exact->second - 1] + ")";
  else if (exact != to)
    why = ReplaceTarget(targets, output, target);
  else
    why = CreateTarget(targets, output, target);
  HostDropFile(std::exchange(output.unnamed, -1));  // when it was not named
  if (!why.empty()) return why;
  if (exact != to)
    exact->second = input + 1;
  else
    names.emplace(output.name, input + 1);
  return {};
}

void CloseTargets(CliTargets& targets) {
  HostCloseFolder(targets.open);
}
