// Ctrl-C and SIGTERM for a program that works through a list of files: once
// caught, they no longer end the process at once but are only recorded, so
// that the file in hand can be finished (whole or not at all) before the
// program stops with the exit code a shell expects of a stopped tool.
#pragma once

#include <cstdint>

enum class StopSignal : uint8_t { None, Interrupt, Terminate };

// From now on SIGINT and SIGTERM only record that a stop was asked for (none
// is recorded yet).
void CatchStopSignals();
// Puts back what SIGINT and SIGTERM did before CatchStopSignals; what was
// recorded stays readable.
void ReleaseStopSignals();
// The first stop signal that arrived since CatchStopSignals, or None.
StopSignal StopRequested();
// 128 plus the signal's number: 130 for SIGINT, 143 for SIGTERM (0 for None).
int StopExitCode(StopSignal signal);
