// The end of a replace opened by DosReplaceFile, for DosClose and DosDiscard.
#pragma once

#include <cstdint>

#include "platform/dos.h"

namespace dos {

// Renames the temporary file over the target when every write succeeded;
// otherwise as AbandonReplace. The status of the whole replace.
uint16_t FinishReplace(DosFile& file);
// The DOS layer's part once CompleteReplace has given `result` for `file`:
// its status, and on success the name table and DosTakeLastReplaced told.
uint16_t NoteCompleted(DosFile& file, ReplaceResult result);
// Removes the temporary file; the target was never touched.
void AbandonReplace(DosFile& file);

}  // namespace dos
