// Hooks that let tests provoke failures the host rarely gives on demand.
#pragma once

// The next safe write fails after `bytes` bytes (negative: never).
void DosInjectWriteFailure(long bytes);
// Reading fails with a read fault once `bytes` more bytes have been read by
// DosRead from any file (negative: never); the failure happens once.
void DosInjectReadFailure(long bytes);
// The rename that would complete the next safe write fails, as on a full or
// failing disk; the temporary file is removed and the target kept.
void DosInjectRenameFailure(bool fail);
