#include "fileops/copy_move.h"

#include <optional>
#include <string>

#include "fileops/copy_file.h"
#include "fileops/progress.h"
#include "panels/cursor.h"
#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/confirm.h"
#include "ui/window.h"

namespace {

constexpr int kWideScreenMinMaxX = 750;

// A panel's directory as the start of a full path: a root keeps its
// backslash, any other directory gets one.
std::string DirectoryPrefix(const Panel& panel) {
  std::string dir(panel.path.View());
  if (dir.size() != 3) dir += '\\';
  return dir;
}

enum class FileOutcome { kDone, kSkipped, kStop };

// Copies (or moves) one selected file. Errors are shown here; kStop ends
// the batch.
FileOutcome CopyOne(Panel& panel, uint16_t number, const std::string& sourceDir,
                    const std::string& targetDir, bool move) {
  Panel& other = OtherPanel(panel);
  const std::string name = EntryName(panel, number);
  FillProgressBar(kBarColour);
  WriteProgressText(name);
  const std::string source = sourceDir + name;
  // The lookups of the source and the target, the test for the target and
  // the two opens follow one another at once: each folder's identity is
  // taken once for them (a target found there ends that before its
  // question, and what follows it looks again), not at every call from the
  // root down. The copy itself runs without.
  std::optional<DosCallSequence> lookups(std::in_place);
  const int errorTop = GetMaxY() / 3;
  // The target is the source's host name in the other folder: its 8.3 name
  // there may belong to another file, as generated names are numbered per
  // folder. The progress window still shows the source's 8.3 name.
  std::string host;
  if (DosHostNameOf(source, host) != kDosOk) {
    ShowError(static_cast<int16_t>(errorTop), "I/O Error");
    return FileOutcome::kStop;
  }
  const std::string target = DosHostTarget(targetDir, host);
  const std::string shown = targetDir + name;
  // A move erases its source only while it is the file the copy read: one
  // another program saved anew meanwhile stays where it is.
  DosEntryState before;
  bool known = false;
  const TargetWriter copy = [&](std::string_view to) {
    known = move && DosGetEntryState(source, before) == kDosOk;
    return CopyOneFile(source, to, shown, move, &lookups);
  };
  // A target that is the source itself under another name (a second drive or
  // a link reaching the same folder) is refused before any question.
  if (DosSameFile(source, target) || !OverwritePrompt(copy, target)) {
    ShowError(static_cast<int16_t>(errorTop), "I/O Error");
    return FileOutcome::kStop;
  }
  lookups.reset();
  const uint8_t choice = OverwriteChoice();
  if (choice == kOverwriteEsc || choice == kOverwriteCancel) return FileOutcome::kStop;
  const bool skipped = (choice == kOverwriteSkip || choice == kOverwriteSkipAll) && TargetExisted();
  if (skipped) return FileOutcome::kSkipped;
  // Only a file that was written is listed anew, under its 8.3 name there.
  RefreshEntry(target, other);
  PanelEntry& entry = panel.Entry(number);
  if (move) {
    if (!known || !EraseFile(source, &before)) {
      ShowError(static_cast<int16_t>(errorTop), "Error deleting file");
      return FileOutcome::kStop;
    }
    entry.marked = 1;
    ++panel.markedCount;
  }
  entry.selected = 0;
  --panel.selectedCount;
  return FileOutcome::kDone;
}

}  // namespace

bool PlaceCursorOnName(Panel& panel, std::string_view name, CursorRule rule) {
  const uint16_t found = FindEntry(panel, name, 1, panel.count);
  if (found == 0) return false;
  panel.cursor = found;
  if (rule == CursorRule::kKeepCursorVisible) {
    KeepCursorVisible(panel);
  } else {
    panel.topIndex =
        found <= panel.visibleRows ? 1 : static_cast<uint16_t>(found - panel.visibleRows / 2);
  }
  return true;
}

std::string CursorEntryName(const Panel& panel) {
  return panel.count > 0 ? EntryName(panel, panel.cursor) : std::string();
}

Panel& OtherPanel(const Panel& panel) {
  auto& panels = Panels();
  return &panel == &panels[0] ? panels[1] : panels[0];
}

bool OtherPanelOnScreen() {
  return !(View().screenSize == 1 && GetMaxX() < kWideScreenMinMaxX);
}

void CopySelected(Panel& panel, bool move) {
  StartOverwriteBatch();
  Panel& other = OtherPanel(panel);
  const std::string sourceDir = DirectoryPrefix(panel);
  const std::string targetDir = DirectoryPrefix(other);
  if (panel.selectedCount == 0 || sourceDir == targetDir || !OtherPanelOnScreen()) return;

  const std::string title = move ? "Move" : "Copy";
  const std::string question =
      title + " " + std::to_string(panel.selectedCount) + " selected file(s)?";
  if (Confirm(question, YesNoButtons, 2) != 1) return;

  const std::string activeName = CursorEntryName(panel);
  const std::string otherName = CursorEntryName(other);
  {
    const DrawingStateGuard drawing;
    SavedScreen saved = OpenProgressWindow(panel, title);
    for (uint16_t i = 1; i <= panel.count; ++i) panel.Entry(i).marked = 0;
    panel.markedCount = 0;
    for (uint16_t i = 1; i <= panel.count; ++i) {
      if (!panel.Entry(i).selected) continue;
      const FileOutcome outcome = CopyOne(panel, i, sourceDir, targetDir, move);
      if (outcome == FileOutcome::kStop || panel.selectedCount == 0) break;
      // A close from outside: the file in hand was finished whole; the rest
      // of the batch stays undone and selected.
      if (CloseRequested()) break;
    }
    CloseProgressWindow(saved);
  }
  if (move) {
    RemoveMarkedEntries(panel);
    if (!PlaceCursorOnName(panel, activeName, CursorRule::kRecentre))
      panel.cursor = panel.topIndex = 1;
  }
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
  SortPanel(other);
  PlaceCursorOnName(other, otherName, CursorRule::kKeepCursorVisible);
  DrawPanelList(other);
}
