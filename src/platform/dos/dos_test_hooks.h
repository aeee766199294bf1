// Hooks that let tests provoke failures the host rarely gives on demand.
#pragma once

#include <functional>
#include <string>

// The next safe write fails after `bytes` bytes (negative: never).
void DosInjectWriteFailure(long bytes);
// Reading fails with a read fault once `bytes` more bytes have been read by
// DosRead from any file (negative: never); the failure happens once.
void DosInjectReadFailure(long bytes);
// The rename that would complete the next safe write fails, as on a full or
// failing disk; the temporary file is removed and the target kept.
void DosInjectRenameFailure(bool fail);
// Runs `hook` on the read-ahead thread with the host path of each read ahead
// just before that thread opens it (empty: none), so that a test can change
// the entry between the lookup and the open.
void DosSetReadAheadHook(std::function<void(const std::string& host)> hook);
