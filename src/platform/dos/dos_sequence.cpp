// Call sequences: a few DOS calls that follow one another at once share what
// the first of them learnt of a directory instead of each asking the host.
#include "platform/dos/dos_sequence.h"

#include <vector>

#include "platform/dos.h"
#include "platform/dos/dos_read_ahead.h"
#include "platform/dos/dos_status.h"

namespace dos {
namespace {

// A directory component a walk went through: from the directory at
// `parent`, by `part`, to `step`.
struct WalkStep {
  std::string parent;
  std::string part;
  bool checked = false;
  PathStep step;
};

struct Sequence {
  int open = 0;        // sequences under way (nested ones share one memory)
  bool spent = false;  // nothing more is held until the sequence ends
  std::vector<HostDir> dirs;
  std::vector<WalkStep> steps;
  bool lookupKept = false;
  std::string keptName;
  ResolvedPath kept;
};

Sequence& Current() {
  static Sequence sequence;
  return sequence;
}

bool Holding() {
  return Current().open > 0 && !Current().spent;
}

void Forget() {
  Sequence& sequence = Current();
  sequence.dirs.clear();
  sequence.steps.clear();
  sequence.lookupKept = false;
  sequence.kept = ResolvedPath{};
}

}  // namespace

bool HeldDirectory(HostDir& dir) {
  if (!Holding()) return false;
  for (const HostDir& held : Current().dirs) {
    if (held.path != dir.path) continue;
    dir = held;
    dir.held = true;
    return true;
  }
  return false;
}

void HoldDirectory(const HostDir& dir) {
  if (Holding()) Current().dirs.push_back(dir);
}

void RefreshHeldDirectory(const HostDir& dir) {
  for (HostDir& held : Current().dirs)
    if (held.path == dir.path) held = dir;
  // An entry made or removed there may be a directory a walk went through.
  Current().steps.clear();
}

bool HeldStep(const std::string& parent, std::string_view part, bool check, PathStep& step) {
  if (!Holding()) return false;
  for (const WalkStep& held : Current().steps) {
    if (held.parent != parent || held.part != part || (check && !held.checked)) continue;
    step = held.step;
    return true;
  }
  return false;
}

void HoldStep(const std::string& parent, std::string_view part, bool checked,
              const PathStep& step) {
  if (Holding()) Current().steps.push_back({parent, std::string(part), checked, step});
}

void KeepLookup(std::string_view name, const ResolvedPath& found) {
  if (!Holding()) return;
  Sequence& sequence = Current();
  sequence.lookupKept = true;
  sequence.keptName = std::string(name);
  sequence.kept = found;
  // The folder's identity is the sequence's now: a change that takes this
  // lookup over asks the host again, as after any other call of it.
  sequence.kept.parent.held = true;
}

bool TakeKeptLookup(std::string_view name, ResolvedPath& out) {
  Sequence& sequence = Current();
  if (!sequence.lookupKept) return false;
  sequence.lookupKept = false;
  if (!Holding() || sequence.keptName != name) return false;
  out = std::move(sequence.kept);
  sequence.kept = ResolvedPath{};
  return true;
}

uint16_t ConfirmHeldDirectory(HostDir& dir) {
  if (!dir.held) return kDosOk;
  HostDir now{dir.path, {}, {}};
  if (DirectoryIdentity(dir.path, now.id, now.mtime) != kDosOk || !(now.id == dir.id))
    return kDosPathNotFound;
  dir = now;
  RefreshHeldDirectory(now);
  return kDosOk;
}

void SpendSequence() {
  if (Current().open == 0) return;
  Current().spent = true;
  Forget();
}

uint16_t ResolveEntryToChange(std::string_view text, ResolvedPath& out, FolderCheck check) {
  if (uint16_t status = ResolveEntry(text, out); status != kDosOk) return status;
  if (out.found) NoteEntryChange(out);
  if (check == FolderCheck::kNewByCaller && !out.found) return kDosOk;
  return ConfirmHeldDirectory(out.parent);
}

}  // namespace dos

DosCallSequence::DosCallSequence() {
  ++dos::Current().open;
}

DosCallSequence::~DosCallSequence() {
  dos::Sequence& sequence = dos::Current();
  if (--sequence.open > 0) return;
  sequence.spent = false;
  dos::Forget();
}
