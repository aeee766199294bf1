// What one call sequence (DosCallSequence) remembers: the directories its
// calls reached, each with the identity its first call took, and the one
// lookup that the next lookup of the same name may take over.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_dir_identity.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"

namespace dos {

// Copies into `dir` the identity a call of the sequence under way took of
// the directory at `dir.path`; false outside a sequence or when none has.
bool HeldDirectory(HostDir& dir);
// Keeps the identity just taken of `dir` for the rest of the sequence.
void HoldDirectory(const HostDir& dir);
// The program itself changed the directory at `dir.path`, whose identity and
// time were just taken again: what the sequence holds of it follows.
void RefreshHeldDirectory(const HostDir& dir);

// A call that changes the directory asks the host for its identity again
// when `dir` had it from the sequence: kDosPathNotFound when another
// directory stands at the path now. The identity trusted by the lookups of a
// sequence is never trusted by a write.
uint16_t ConfirmHeldDirectory(HostDir& dir);
// ResolveEntry for a call that changes the entry or its directory. With
// kNewByCaller the folder's identity is not asked again here when the entry
// was not found: the caller confirms it itself (ConfirmHeldDirectory, or the
// same check just before the create on the thread that makes it) and
// creates nothing without.
enum class FolderCheck : uint8_t { kNow, kNewByCaller };
uint16_t ResolveEntryToChange(std::string_view text, ResolvedPath& out,
                              FolderCheck check = FolderCheck::kNow);

// The step a walk of the sequence took from the directory at `parent`
// through the component `part` (as the DOS path spells it), when one has
// and, for a walk that `check`s each directory against the last listing,
// that walk checked too. A directory the program changes meanwhile drops
// them all (RefreshHeldDirectory).
bool HeldStep(const std::string& parent, std::string_view part, bool check, PathStep& step);
void HoldStep(const std::string& parent, std::string_view part, bool checked,
              const PathStep& step);

// Keeps a lookup for the next lookup, when that is of exactly `name`.
void KeepLookup(std::string_view name, const ResolvedPath& found);
// The kept lookup when it is of `name`. Whatever is kept goes either way:
// every lookup takes or drops the one before it.
bool TakeKeptLookup(std::string_view name, ResolvedPath& out);

// The calls after this point look everything up again, as without a
// sequence: a question to the user follows, and during it anything may change.
void SpendSequence();

}  // namespace dos
