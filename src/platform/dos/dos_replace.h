// The end of a replace opened by DosReplaceFile, for DosClose and DosDiscard.
#pragma once

#include <cstdint>

#include "platform/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_sequence.h"
#include "platform/safe_replace.h"

namespace dos {

// The DOS layer's part of DosReplaceFile before the core's BeginReplace: the
// name resolved and checked, and the request for the core made from what the
// lookup found. With kNewByCaller the folder of a new target is the
// caller's to confirm (ResolveEntryToChange).
uint16_t PrepareReplace(std::string_view name, std::string_view notSameAs, Durability durability,
                        ResolvedPath& target, ReplaceRequest& request,
                        FolderCheck check = FolderCheck::kNow);
// The rest of DosReplaceFile once PrepareReplace succeeded: the core's
// temporary opened as `file`, for DosWrite and DosClose.
uint16_t OpenReplace(DosFile& file, const ResolvedPath& target, const ReplaceRequest& request);
// The status of a replace the core ended with `result` (errno `error`).
uint16_t StatusOf(ReplaceResult result, int error);

// Renames the temporary file over the target when every write succeeded;
// otherwise as AbandonReplace. The status of the whole replace.
uint16_t FinishReplace(DosFile& file);
// The DOS layer's part once CompleteReplace has given `result` for `file`:
// its status, and on success the name table and DosTakeLastReplaced told.
// `folderAfter`, when given, is the target folder as taken right after the
// naming (by the thread that named it); else it is taken here.
uint16_t NoteCompleted(DosFile& file, ReplaceResult result, const HostDir* folderAfter = nullptr);
// Removes the temporary file; the target was never touched.
void AbandonReplace(DosFile& file);

}  // namespace dos
