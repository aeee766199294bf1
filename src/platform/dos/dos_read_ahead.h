// The DOS layer's side of DosReadAhead: the take by DosOpenRead, and the
// program's own changes that make a read ahead stale.
#pragma once

#include <string_view>

#include "platform/dos.h"
#include "platform/dos/dos_paths.h"

namespace dos {

// DosOpenRead of `name`: `file` becomes the read ahead of exactly that name
// when it can stand for the file (true); the lookup it was read by is kept
// for the call sequence. False leaves `file` alone: the caller reads as ever.
// A read ahead of another name stays.
bool TakeReadAhead(std::string_view name, DosFile& file);

// The program is about to change the existing entry `target` (its file, its
// name or its attributes): a read ahead of that entry or of its file is no
// longer taken.
void NoteEntryChange(const ResolvedPath& target);

}  // namespace dos
