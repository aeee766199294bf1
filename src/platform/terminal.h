// The standard streams: whether they reach a terminal, for output meant only
// for a person watching (progress lines), and that they are there at all.
#pragma once

bool StderrIsTerminal();

// Opens /dev/null as each of standard input, output and error that the
// program was started without (`2>&-`): otherwise the next file opened takes
// that number, and a message meant for stderr lands inside a file written.
void KeepStandardStreamsOpen();
