// Cursor, paging and selection, by entry numbers counted from 1.
#include "panels/cursor.h"

#include "panels/panel_draw.h"

namespace {

// The list goes first, because the cursor bar is painted over one of its rows.
void RedrawPage(const Panel& panel) {
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
}

}  // namespace

bool CursorOnFirstRow(const Panel& panel) {
  return panel.cursor == panel.topIndex;
}

bool CursorOnLastRow(const Panel& panel) {
  return panel.cursor == panel.topIndex + panel.visibleRows - 1;
}

void CursorUp(Panel& panel) {
  if (panel.count == 0 || panel.cursor == 1) return;
  if (CursorOnFirstRow(panel)) {
    // A whole page above: the previous page, cursor on its last row.
    panel.topIndex = panel.cursor > panel.visibleRows
                         ? static_cast<uint16_t>(panel.cursor - panel.visibleRows)
                         : uint16_t{1};
    // The new top is worked out from the old cursor, so the step up comes last. With 20 rows,
    // cursor 30 gives top 10 and cursor 29, the last row of 10-29; cursor 15 gives top 1 and
    // cursor 14, in mid-page.
    --panel.cursor;
    RedrawPage(panel);
    return;
  }
  // DrawCursorRow finds its row from panel.cursor, so the bar must be wiped before the cursor
  // moves.
  DrawCursorRow(kPanelColour, panel);
  --panel.cursor;
  DrawCursorRow(kCursorColour, panel);
}

void CursorDown(Panel& panel) {
  if (panel.count == 0 || panel.cursor == panel.count) return;
  if (CursorOnLastRow(panel)) {
    // The new page starts with the cursor entry, however few remain.
    ++panel.cursor;
    panel.topIndex = panel.cursor;
    DrawPanelList(panel);
  } else {
    DrawCursorRow(kPanelColour, panel);
    ++panel.cursor;
  }
  DrawCursorRow(kCursorColour, panel);
}

void PageUp(Panel& panel) {
  if (panel.count == 0 || panel.cursor == 1) return;
  if (panel.cursor > panel.visibleRows) {
    panel.cursor = static_cast<uint16_t>(panel.cursor - panel.visibleRows);
    panel.topIndex = panel.cursor;
  } else {
    panel.cursor = panel.topIndex = 1;
  }
  RedrawPage(panel);
}

void PageDown(Panel& panel) {
  if (panel.count == 0 || panel.cursor == panel.count) return;
  if (panel.cursor + panel.visibleRows <= panel.count) {
    panel.cursor = static_cast<uint16_t>(panel.cursor + panel.visibleRows);
    panel.topIndex = panel.cursor;
  } else {
    // Less than a page is left below the cursor, so it jumps to the last entry. With 20 rows, 50
    // entries, top 21 and cursor 35, the cursor becomes 50 and the top 41.
    panel.cursor = panel.count;
    // The last entry is always on the page afterwards.
    if (panel.topIndex + panel.visibleRows <= panel.count)
      panel.topIndex = static_cast<uint16_t>(panel.topIndex + panel.visibleRows);
  }
  RedrawPage(panel);
}

void ToggleSelection(Panel& panel) {
  if (panel.count == 0) return;
  PanelEntry& entry = panel.Entry(panel.cursor);
  if (!entry.isDirectory) {
    entry.selected = entry.selected ? 0 : 1;
    entry.selected ? ++panel.selectedCount : --panel.selectedCount;
  }
  CursorDown(panel);
  // On the last entry CursorDown did nothing: this shows the new colour.
  DrawCursorRow(kCursorColour, panel);
}

void InvertSelection(Panel& panel) {
  // Directories, ".." included, come before the files, so starting past dirCount leaves them
  // unselected.
  for (uint16_t i = static_cast<uint16_t>(panel.dirCount + 1); i <= panel.count; ++i) {
    PanelEntry& entry = panel.Entry(i);
    entry.selected = entry.selected ? 0 : 1;
    entry.selected ? ++panel.selectedCount : --panel.selectedCount;
  }
  RedrawPage(panel);
}

void KeepCursorVisible(Panel& panel) {
  // With 20 rows and top 1, cursor 50 gives top 40. The cursor exceeds visibleRows here, so the
  // subtraction stays above zero.
  if (panel.cursor > panel.topIndex + panel.visibleRows - 1)
    panel.topIndex = static_cast<uint16_t>(panel.cursor - panel.visibleRows / 2);
}
