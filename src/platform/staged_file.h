// A whole file written ahead through the safe replace (platform/
// safe_replace.h) and named later, maybe on another thread: many threads can
// write their files side by side, while one alone names them, in the order
// it chooses. Naming takes the folder's lock; writing an unnamed file does
// not, so the writers never wait for one another.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/safe_replace.h"

struct StagedFile {
  PendingReplace pending;
  int fd = -1;
  ReplaceResult begun = ReplaceResult::kFailed;  // of BeginReplace and the writing
};

// Begins the replace of `path` and writes `bytes` to its temporary.
void StageFile(const std::string& path, const ReplaceRequest& request,
               std::span<const uint8_t> bytes, StagedFile& staged);
// Names the staged file (the target is then the new file), or gives the
// failure that staging met, with the host's error number in `error` when
// asked. The staged file is used up either way.
ReplaceResult CommitStagedFile(StagedFile& staged, int* error = nullptr);
// Drops a staged file that is not to be named; nothing when there is none.
void DropStagedFile(StagedFile& staged);
