// Cursor movement, paging and the selection of files in a panel. Each
// operation redraws what it changed; all do nothing on an empty panel except
// InvertSelection, which then only redraws.
#pragma once

#include "panels/panel.h"

void CursorUp(Panel& panel);
void CursorDown(Panel& panel);
void PageUp(Panel& panel);
void PageDown(Panel& panel);
// Selects or deselects the file under the cursor, then moves down.
void ToggleSelection(Panel& panel);
// Inverts the selection of every file; the cursor stays.
void InvertSelection(Panel& panel);
// After the cursor was placed directly: a cursor below the page is brought
// to the middle of a new page. Draws nothing.
void KeepCursorVisible(Panel& panel);
// Whether the cursor is on the first or the last row of the page.
bool CursorOnFirstRow(const Panel& panel);
bool CursorOnLastRow(const Panel& panel);
