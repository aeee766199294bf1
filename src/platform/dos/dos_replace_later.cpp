// DosReplaceFileInBackground: the checks and the temporary of DosReplaceFile
// here, the bytes' write and the naming on the background thread, and the
// DOS layer's bookkeeping back here in DosAwaitReplace. The background thread
// touches nothing but the temporary's handle, the bytes and the paths the
// replace holds; the name table is only ever used on the caller's thread.
#include <unistd.h>

#include <cerrno>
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
  // Written in the background: the file, its bytes and what became of them.
  DosFile file;
  std::vector<uint8_t> bytes;
  int writeError = 0;  // errno of a failed write, -1 for a write that took nothing
  ReplaceResult result = ReplaceResult::kOk;
};

LaterReplace& Later() {
  static LaterReplace later;
  return later;
}

// On the background thread.
void WriteAndName(LaterReplace& later) {
  DosFile& file = later.file;
  size_t count = 0;
  while (count < later.bytes.size()) {
    const ssize_t put = write(file.handle, later.bytes.data() + count, later.bytes.size() - count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      later.writeError = put < 0 ? errno : -1;
      ::AbandonReplace(file.replace, file.handle);
      return;
    }
    count += static_cast<size_t>(put);
  }
  file.written += static_cast<int64_t>(count);
  later.result = CompleteReplace(file.replace, file.handle);
}

}  // namespace

uint16_t DosReplaceFileInBackground(std::string_view name, std::span<const uint8_t> bytes) {
  DosAwaitReplace();
  LaterReplace& later = Later();
  DosFile file;
  if (const uint16_t status = DosReplaceFile(file, name); status != kDosOk) return status;
  later.pending = true;
  // A file that replaces another is flushed before it takes the name, and a
  // test's injected failure acts in DosWrite: those are written at once.
  later.atOnce = file.replace.existed || file.failAfter >= 0;
  if (later.atOnce) {
    size_t count = 0;
    later.status = DosWrite(file, bytes, count);
    if (later.status == kDosOk) {
      later.status = DosClose(file);
    } else {
      DosDiscard(file);
    }
    return kDosOk;
  }
  later.file = std::move(file);
  later.bytes.assign(bytes.begin(), bytes.end());
  later.writeError = 0;
  StartInBackground([&later] { WriteAndName(later); });
  return kDosOk;
}

uint16_t DosAwaitReplace() {
  LaterReplace& later = Later();
  if (!later.pending) return kDosOk;
  later.pending = false;
  if (later.atOnce) return later.status;
  WaitForBackground();
  if (later.writeError != 0) {
    later.file = DosFile{};
    GetState().lastReplacedKnown = false;
    return later.writeError > 0 ? StatusFromErrno(later.writeError, true) : kDosDiskWriteError;
  }
  return NoteCompleted(later.file, later.result);
}
