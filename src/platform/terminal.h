// The standard streams: whether they reach a terminal, for output meant only
// for a person watching (progress lines), and that they are there at all.
#pragma once

bool StderrIsTerminal();

// Opens /dev/null as each of standard input, output and error that the
// program was started without (`2>&-`): otherwise the next file opened takes
// that number, and a message meant for stderr lands inside a file written.
void KeepStandardStreamsOpen();

// Keeps the reason a write to standard output failed (the first one), for
// ReportLostStandardOutput; the writers call it.
void NoteStandardOutputError(int error);

// Flushes standard output and tells, on stderr, when anything written to it
// was lost (`> /dev/full`, a terminal gone): "velonyx: write error: why".
// True when something was lost, so that the run does not end as a success.
bool ReportLostStandardOutput();
