// DosReplaceFile over the safe-replace core (platform/safe_replace.h): the
// DOS name is resolved and checked here, the temporary, its mode, the links
// and the final rename are the core's.
#include "platform/dos/dos_replace.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_host_entry.h"
#include "platform/dos/dos_name_table.h"
#include "platform/dos/dos_open.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/safe_replace.h"
#include "platform/test_hooks.h"

using namespace dos;

namespace dos {

uint16_t StatusOf(ReplaceResult result, int error) {
  switch (result) {
    case ReplaceResult::kOk:
      return kDosOk;
    case ReplaceResult::kFailed:
      return StatusFromErrno(error, true);
    case ReplaceResult::kLinkRefused:
      return kDosLinkRefused;
    default:  // exists, not a file, the source itself
      return kDosAccessDenied;
  }
}

uint16_t PrepareReplace(std::string_view name, std::string_view notSameAs, Durability durability,
                        ResolvedPath& target, ReplaceRequest& request, FolderCheck check) {
  if (uint16_t status = ResolveForWrite(name, target, check); status != kDosOk) return status;
  if (target.found) {
    if (!notSameAs.empty() && DosSameFile(name, notSameAs)) return kDosAccessDenied;
    if (target.seen.known && !target.seen.followedOk) return kDosAccessDenied;  // broken link, loop
  }
  request = ReplaceRequest{};
  request.durability = durability;
  // A name the lookup did not find is new: an entry appearing meanwhile is
  // never replaced, as it was never asked about.
  request.mayReplace = target.found;
  // The lookup just asked the host: the core need not look again, and names
  // the file only while nothing stands at the path.
  request.expectNew = !target.found;
  return kDosOk;
}

}  // namespace dos

namespace dos {

uint16_t OpenReplace(DosFile& file, const ResolvedPath& target, const ReplaceRequest& request) {
  DosFile replace;
  replace.replacing = true;
  const ReplaceResult result = BeginReplace(target.host, request, replace.replace, replace.handle);
  if (result != ReplaceResult::kOk) return StatusOf(result, replace.replace.error);
  State& state = GetState();
  state.lastReplacedKnown = false;
  replace.targetListed = replace.replace.target == target.host;
  replace.failAfter = state.injectedWriteFailure;
  state.injectedWriteFailure = -1;
  file = replace;
  return kDosOk;
}

}  // namespace dos

uint16_t DosReplaceFile(DosFile& file, std::string_view name, std::string_view notSameAs,
                        Durability durability) {
  if (DosFileOpen(file)) DosDiscard(file);
  ResolvedPath target;
  ReplaceRequest request;
  if (uint16_t status = PrepareReplace(name, notSameAs, durability, target, request);
      status != kDosOk)
    return status;
  return OpenReplace(file, target, request);
}

namespace dos {

// What a replace made once CompleteReplace named it (or failed to): the
// name table learns of the new entry, and DosTakeLastReplaced of the file.
uint16_t NoteCompleted(DosFile& file, ReplaceResult result, const HostDir* folderAfter) {
  PendingReplace& pending = file.replace;
  file.handle = -1;
  if (result != ReplaceResult::kOk) {
    const uint16_t status = StatusOf(result, pending.error);
    file = DosFile{};
    return status;
  }
  const std::filesystem::path done(pending.target);
  State& state = GetState();
  const std::string folder = done.parent_path().string();
  const bool noted = folderAfter != nullptr && folderAfter->path == folder
                         ? NoteAdded(*folderAfter, done.filename().string(), state.lastReplacedName)
                         : NoteAdded(folder, done.filename().string(), state.lastReplacedName);
  state.lastReplacedKnown = noted && file.targetListed && file.written >= 0;
  state.lastReplacedSize = DosSizeOf(static_cast<off_t>(file.written));
  file = DosFile{};
  return kDosOk;
}

uint16_t FinishReplace(DosFile& file) {
  if (file.writeFailed) {
    AbandonReplace(file);
    return kDosDiskWriteError;
  }
  return NoteCompleted(file, CompleteReplace(file.replace, file.handle));
}

void AbandonReplace(DosFile& file) {
  GetState().lastReplacedKnown = false;
  ::AbandonReplace(file.replace, file.handle);
  file = DosFile{};
}

}  // namespace dos

bool DosTakeLastReplaced(std::string& shortName, uint32_t& size) {
  State& state = GetState();
  if (!state.lastReplacedKnown) return false;
  state.lastReplacedKnown = false;
  shortName = state.lastReplacedName;
  size = state.lastReplacedSize;
  return true;
}

void DosInjectWriteFailure(long bytes) {
  GetState().injectedWriteFailure = bytes;
}

void DosInjectReadFailure(long bytes) {
  GetState().injectedReadFailure = bytes;
}

void DosInjectRenameFailure(bool fail) {
  SafeReplaceFailNextNaming(fail);
}
