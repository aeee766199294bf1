// Ctrl-C, SIGTERM and SIGHUP (the terminal closed) for a program that works
// through a list of files: once caught, they no longer end the process at
// once but are only recorded, so that the file in hand can be finished (whole
// or not at all) before the program stops with the exit code a shell expects
// of a stopped tool. One the program was started with ignored (nohup, a
// background job of a shell) stays ignored.
#pragma once

#include <cstdint>

enum class StopSignal : uint8_t { None, Interrupt, Terminate, HangUp };

// From now on SIGINT, SIGTERM and SIGHUP, each unless it was ignored, only
// record that a stop was asked for (none is recorded yet).
void CatchStopSignals();
// Puts back what those signals did before CatchStopSignals; what was
// recorded stays readable.
void ReleaseStopSignals();
// The first stop signal that arrived since CatchStopSignals, or None.
StopSignal StopRequested();
// 128 plus the signal's number: 130 for SIGINT, 143 for SIGTERM, 129 for
// SIGHUP (0 for None).
int StopExitCode(StopSignal signal);
