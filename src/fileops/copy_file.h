// Copying one file for the copy and move commands, and erasing one file for
// the move and delete commands.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/dos.h"

// Files are copied in blocks of this many bytes (not 65536) through one buffer
// obtained for the one file; the progress bar grows by one segment per block.
constexpr size_t kCopyBlockBytes = 65535;

// Copies the file `source` (a full DOS path) to `target` (a full DOS path,
// for a copy command DosHostTarget of the source's host name), drawing the
// progress bar with `shown` as the target's text. The target is written to a
// temporary file beside it that replaces it only when the whole file was
// written, so a failure leaves an existing target as it was. A target that is
// the same host file as the source is refused without writing anything. The
// copy a move makes (`forMove`) is on the disk, its folder too, before this
// returns, so that the move may erase its source. With `lookups`, the call
// sequence the caller's lookups of this file ran in is ended once both files
// are open: the copy may take long, and a sequence is for calls that follow
// one another at once. True on success.
bool CopyOneFile(std::string_view source, std::string_view target, std::string_view shown,
                 bool forMove, std::optional<DosCallSequence>* lookups = nullptr);

// Erases the file as DOS does once its attributes are cleared (a read-only
// file too), without changing any file's mode; true when the erase succeeded.
// With `onlyIf`, only while the entry is still as that state saw it.
bool EraseFile(std::string_view path, const DosEntryState* onlyIf = nullptr);
