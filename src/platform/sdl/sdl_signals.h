// SIGINT, SIGTERM and SIGHUP end the program the way closing the window does
// (one the program was started with ignored stays ignored). The
// handler only raises a flag; the tick thread and the main thread turn it into
// a close request, since nothing else may be done inside a signal handler.
#pragma once

void InstallCloseSignals();
void RestoreCloseSignals();
// True once after one of them arrived.
bool TakeCloseSignal();
