// DosReplaceFileInBackground: the DOS layer's lookups and checks here; the
// check of the folder's identity, the temporary, the bytes' write, the naming
// and the folder's identity and time after it on the background thread; the
// DOS layer's bookkeeping back here in DosAwaitReplace. The background thread
// touches nothing but the core's replace, its handle, the bytes and the
// record below; the name table is only ever used on the caller's thread.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/background_job.h"
#include "platform/dos.h"
#include "platform/dos/dos_dir_identity.h"
#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_replace.h"
#include "platform/dos/dos_state.h"
#include "platform/safe_replace.h"

using namespace dos;

namespace {

// The one replace handed on, from DosReplaceFileInBackground to DosAwaitReplace.
struct LaterReplace {
  bool pending = false;
  // Written here and now: its status is known already.
  bool atOnce = false;
  uint16_t status = kDosOk;
  // Written in the background: what it replaces, the bytes, and what became
  // of them.
  std::string host;  // the target's host path as the lookup found it
  // The folder as an earlier call of the call sequence found it, to be
  // confirmed before anything is made there (a write never trusts it).
  bool confirmFolder = false;
  HostDir folder;
  bool folderMoved = false;  // another folder stands at its path now
  HostDir folderAfter;       // taken just after the naming
  bool folderAfterTaken = false;
  ReplaceRequest request;
  std::vector<uint8_t> bytes;
  PendingReplace replace;
  ReplaceResult result = ReplaceResult::kOk;
  int writeError = 0;  // errno of a failed write, -1 for a write that took nothing
};

LaterReplace& Later() {
  static LaterReplace later;
  return later;
}

// On the background thread.
void BeginWriteAndName(LaterReplace& later) {
  if (later.confirmFolder) {
    HostDir now{later.folder.path, {}, {}};
    if (DirectoryIdentity(now.path, now.id, now.mtime) != kDosOk || !(now.id == later.folder.id)) {
      later.folderMoved = true;
      return;
    }
  }
  int fd = -1;
  later.result = BeginReplace(later.host, later.request, later.replace, fd);
  if (later.result != ReplaceResult::kOk) return;
  size_t count = 0;
  while (count < later.bytes.size()) {
    const ssize_t put = write(fd, later.bytes.data() + count, later.bytes.size() - count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      later.writeError = put < 0 ? errno : -1;
      AbandonReplace(later.replace, fd);
      return;
    }
    count += static_cast<size_t>(put);
  }
  later.result = CompleteReplace(later.replace, fd);
  if (later.result != ReplaceResult::kOk) return;
  // The name table learns the folder's time as it is right after the naming.
  later.folderAfter.path = std::filesystem::path(later.replace.target).parent_path().string();
  later.folderAfterTaken = DirectoryIdentity(later.folderAfter.path, later.folderAfter.id,
                                             later.folderAfter.mtime) == kDosOk;
}

// The replace the lookup prepared, done here and now.
uint16_t WriteAtOnce(const ResolvedPath& target, const ReplaceRequest& request,
                     std::span<const uint8_t> bytes) {
  DosFile file;
  if (const uint16_t status = OpenReplace(file, target, request); status != kDosOk) return status;
  size_t count = 0;
  if (const uint16_t status = DosWrite(file, bytes, count); status != kDosOk) {
    DosDiscard(file);
    return status;
  }
  return DosClose(file);
}

}  // namespace

uint16_t DosReplaceFileInBackground(std::string_view name, std::span<const uint8_t> bytes) {
  DosAwaitReplace();
  LaterReplace& later = Later();
  ResolvedPath target;
  ReplaceRequest request;
  if (const uint16_t status = PrepareReplace(name, {}, Durability::kReplacedFlushed, target,
                                             request, FolderCheck::kNewByCaller);
      status != kDosOk)
    return status;
  // A file that replaces another is flushed before it takes the name, and a
  // test's injected failure acts in DosWrite: those are written at once (a
  // new one once its folder is confirmed here).
  later.atOnce = target.found || GetState().injectedWriteFailure >= 0;
  if (later.atOnce) {
    if (const uint16_t status = target.found ? kDosOk : ConfirmHeldDirectory(target.parent);
        status != kDosOk)
      return status;
    later.pending = true;
    later.status = WriteAtOnce(target, request, bytes);
    return kDosOk;
  }
  later.pending = true;
  later.confirmFolder = target.parent.held;
  later.folder = target.parent;
  later.folderMoved = false;
  later.folderAfterTaken = false;
  GetState().lastReplacedKnown = false;
  later.host = target.host;
  later.request = request;
  later.bytes.assign(bytes.begin(), bytes.end());
  later.replace = PendingReplace{};
  later.writeError = 0;
  StartInBackground(BackgroundLane::kWrite, [&later] { BeginWriteAndName(later); });
  return kDosOk;
}

uint16_t DosAwaitReplace() {
  LaterReplace& later = Later();
  if (!later.pending) return kDosOk;
  later.pending = false;
  if (later.atOnce) return later.status;
  WaitForBackground(BackgroundLane::kWrite);
  if (later.folderMoved) return kDosPathNotFound;
  if (later.writeError != 0)
    return later.writeError > 0 ? StatusFromErrno(later.writeError, true) : kDosDiskWriteError;
  DosFile file;
  file.replace = later.replace;
  file.targetListed = later.replace.target == later.host;
  file.written = static_cast<int64_t>(later.bytes.size());
  return NoteCompleted(file, later.result, later.folderAfterTaken ? &later.folderAfter : nullptr);
}

bool DosReplacePending() {
  return Later().pending;
}
