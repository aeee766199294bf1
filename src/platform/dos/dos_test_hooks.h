// Hooks that let tests provoke failures the host rarely gives on demand.
#pragma once

// The next safe write fails after `bytes` bytes (negative: never).
void DosInjectWriteFailure(long bytes);
