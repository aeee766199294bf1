// SIGINT and SIGTERM end the program the way closing the window does. The
// handler only raises a flag; the tick thread and the main thread turn it into
// a close request, since nothing else may be done inside a signal handler.
#pragma once

void InstallCloseSignals();
void RestoreCloseSignals();
// True once after a SIGINT or SIGTERM arrived.
bool TakeCloseSignal();
