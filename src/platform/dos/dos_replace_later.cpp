// DosReplaceFileInBackground: the DOS layer's lookups and checks here; the
// temporary, the bytes' write and the naming on the background thread; the
// DOS layer's bookkeeping back here in DosAwaitReplace. The background thread
// touches nothing but the core's replace, its handle and the bytes; the name
// table is only ever used on the caller's thread.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/background_job.h"
#include "platform/dos.h"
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
  if (const uint16_t status =
          PrepareReplace(name, {}, Durability::kReplacedFlushed, target, request);
      status != kDosOk)
    return status;
  later.pending = true;
  // A file that replaces another is flushed before it takes the name, and a
  // test's injected failure acts in DosWrite: those are written at once.
  later.atOnce = target.found || GetState().injectedWriteFailure >= 0;
  if (later.atOnce) {
    later.status = WriteAtOnce(target, request, bytes);
    return kDosOk;
  }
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
  if (later.writeError != 0)
    return later.writeError > 0 ? StatusFromErrno(later.writeError, true) : kDosDiskWriteError;
  DosFile file;
  file.replace = later.replace;
  file.targetListed = later.replace.target == later.host;
  file.written = static_cast<int64_t>(later.bytes.size());
  return NoteCompleted(file, later.result);
}

bool DosReplacePending() {
  return Later().pending;
}
