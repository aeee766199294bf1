#include "fileops/delete.h"

#include <string>

#include "fileops/copy_file.h"
#include "fileops/copy_move.h"
#include "fileops/progress.h"
#include "panels/panel_draw.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/confirm.h"
#include "ui/window.h"

namespace {

int16_t ErrorTop() {
  return static_cast<int16_t>(GetMaxY() / 3);
}

void RemoveDirectoryUnderCursor(Panel& panel) {
  const std::string name = EntryName(panel, panel.cursor);
  if (Confirm("Remove directory " + name + "?", YesNoButtons, 2) != 1) return;
  if (DosRmDir(name) != kDosOk) {
    ShowError(ErrorTop(), "Can't remove directory. Maybe not empty.");
    return;
  }
  for (uint16_t i = panel.cursor; i < panel.count; ++i) panel.Entry(i) = panel.Entry(i + 1);
  --panel.count;
  --panel.dirCount;
  if (panel.cursor > 1) --panel.cursor;
  panel.topIndex = panel.cursor <= panel.visibleRows
                       ? 1
                       : static_cast<uint16_t>(panel.cursor - panel.visibleRows / 2);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
}

// Marks the other panel's entry for a file deleted from the directory both
// panels show. It is found by name: the two lists need not have been read at
// the same moment, so the same number may stand for another file there.
void MarkInOtherPanel(Panel& other, std::string_view name) {
  const uint16_t found =
      FindEntry(other, name, static_cast<uint16_t>(other.dirCount + 1), other.count);
  if (found == 0) return;
  PanelEntry& entry = other.Entry(found);
  if (entry.marked) return;
  entry.marked = 1;
  ++other.markedCount;
  if (entry.selected) {
    entry.selected = 0;
    --other.selectedCount;
  }
}

// After the marked entries went: the cursor back on its file, else on entry 1,
// unless it stands on the new last entry.
void PlaceCursorAfterDelete(Panel& panel, const std::string& name) {
  if (PlaceCursorOnName(panel, name, CursorRule::kRecentre)) return;
  if (panel.cursor != panel.count) panel.cursor = panel.topIndex = 1;
}

void DeleteSelectedFiles(Panel& panel) {
  const std::string question =
      "Delete " + std::to_string(panel.selectedCount) + " selected file(s)?";
  if (Confirm(question, YesNoButtons, 2) != 1) return;

  Panel& other = OtherPanel(panel);
  const bool sameDirectory = panel.path.View() == other.path.View();
  const std::string activeName = CursorEntryName(panel);
  // The other panel keeps its cursor on its own entry.
  const std::string otherName = CursorEntryName(other);
  {
    const DrawingStateGuard drawing;
    SavedScreen saved = OpenProgressWindow(panel, "Delete");
    SetFillStyle(kSolidFill, kBarColour);
    for (uint16_t i = 1; i <= panel.count; ++i) panel.Entry(i).marked = 0;
    panel.markedCount = 0;
    if (sameDirectory) {
      for (uint16_t i = 1; i <= other.count; ++i) other.Entry(i).marked = 0;
      other.markedCount = 0;
    }

    for (uint16_t i = static_cast<uint16_t>(panel.dirCount + 1); i <= panel.count; ++i) {
      PanelEntry& entry = panel.Entry(i);
      if (!entry.selected) continue;
      const std::string name = EntryName(panel, i);
      FillProgressBar(kBarColour);
      WriteProgressText(name);
      if (EraseFile(name)) {
        entry.selected = 0;
        --panel.selectedCount;
        entry.marked = 1;
        ++panel.markedCount;
        if (sameDirectory) MarkInOtherPanel(other, name);
        if (panel.selectedCount == 0) break;
      } else {
        ShowError(ErrorTop(), "Error deleting file");
      }
      // A close from outside cancels the files not yet erased.
      if (CloseRequested()) break;
    }

    CloseProgressWindow(saved);
  }
  RemoveMarkedEntries(panel);
  PlaceCursorAfterDelete(panel, activeName);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
  if (sameDirectory) {
    RemoveMarkedEntries(other);
    PlaceCursorAfterDelete(other, otherName);
    if (OtherPanelOnScreen()) DrawPanelList(other);
  }
}

}  // namespace

void DeleteSelected(Panel& panel) {
  if (panel.selectedCount == 0 && panel.count != 0) {
    const PanelEntry& entry = panel.Entry(panel.cursor);
    if (entry.isDirectory && !(entry.name == kParentName)) RemoveDirectoryUnderCursor(panel);
    return;
  }
  if (panel.selectedCount > 0) DeleteSelectedFiles(panel);
}
