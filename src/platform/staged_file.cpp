// Files staged through the safe replace, named later.
#include "platform/staged_file.h"

#include <unistd.h>

#include <cerrno>

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(wrote));
  }
  return true;
}

}  // namespace

void StageFile(const std::string& path, const ReplaceRequest& request,
               std::span<const uint8_t> bytes, StagedFile& staged) {
  DropStagedFile(staged);
  staged.begun = BeginReplace(path, request, staged.pending, staged.fd);
  if (staged.begun != ReplaceResult::kOk) {
    staged.fd = -1;
    return;
  }
  if (!WriteAll(staged.fd, bytes)) {
    staged.pending.error = errno;
    DropStagedFile(staged);
    staged.begun = ReplaceResult::kFailed;
  }
}

ReplaceResult CommitStagedFile(StagedFile& staged) {
  if (staged.begun != ReplaceResult::kOk || staged.fd < 0) {
    const ReplaceResult result = staged.begun;
    staged = StagedFile{};
    return result == ReplaceResult::kOk ? ReplaceResult::kFailed : result;
  }
  const ReplaceResult result = CompleteReplace(staged.pending, staged.fd);
  staged = StagedFile{};
  return result;
}

void DropStagedFile(StagedFile& staged) {
  if (staged.fd >= 0) AbandonReplace(staged.pending, staged.fd);
  staged = StagedFile{};
}
