// Files staged through the safe replace, named later.
#include "platform/staged_file.h"

#include <unistd.h>

#include <cerrno>

namespace {

// On false, errno holds the reason. A short write only trims `bytes`, and the loop goes on with
// the rest.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote == 0) errno = ENOSPC;  // nothing written, and no error: no room
    if (wrote <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(wrote));
  }
  return true;
}

}  // namespace

void StageFile(const std::string& path, const ReplaceRequest& request,
               std::span<const uint8_t> bytes, StagedFile& staged) {
  // A reused `staged` first gives up the replace it still holds.
  DropStagedFile(staged);
  staged.begun = BeginReplace(path, request, staged.pending, staged.fd);
  if (staged.begun != ReplaceResult::kOk) {
    // With -1 here, DropStagedFile does not abandon a replace that never began.
    staged.fd = -1;
    return;
  }
  if (!WriteAll(staged.fd, bytes)) {
    // Saved first, as the drop may change errno; it also resets `staged`, so the failure is filled
    // in after it.
    const int error = errno;
    DropStagedFile(staged);
    staged.begun = ReplaceResult::kFailed;
    staged.pending.error = error;
  }
}

ReplaceResult CommitStagedFile(StagedFile& staged, int* error) {
  ReplaceResult result = staged.begun;
  // An empty or dropped StagedFile ends here as kFailed, its default.
  if (result != ReplaceResult::kOk || staged.fd < 0)
    result = result == ReplaceResult::kOk ? ReplaceResult::kFailed : result;
  else
    result = CompleteReplace(staged.pending, staged.fd);
  // Read before the reset below clears it.
  if (error != nullptr) *error = staged.pending.error;
  staged = StagedFile{};
  return result;
}

void DropStagedFile(StagedFile& staged) {
  if (staged.fd >= 0) AbandonReplace(staged.pending, staged.fd);
  staged = StagedFile{};
}
