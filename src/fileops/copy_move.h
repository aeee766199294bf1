// F5 copies and F6 moves the selected files of the active panel into the other
// panel's directory, below the progress window, asking before an existing
// target is overwritten. A move is a copy followed by erasing the source.
#pragma once

#include <string>
#include <string_view>

#include "panels/panel.h"

// How PlaceCursorOnName sets the page once the cursor stands on the entry.
enum class CursorRule {
  kRecentre,           // page 1 when the entry is on it, else the entry mid-page
  kKeepCursorVisible,  // the panels' own rule for a cursor placed directly
};

// Puts the cursor on the first entry named exactly `name`; false, with cursor
// and page unchanged, when no entry has that name. Draws nothing.
bool PlaceCursorOnName(Panel& panel, std::string_view name, CursorRule rule);

// The name under the cursor, or "" for an empty panel.
std::string CursorEntryName(const Panel& panel);

// The panel that is not `panel`.
Panel& OtherPanel(const Panel& panel);
// False at 640x480 with the x2 preview, which covers the inactive panel.
bool OtherPanelOnScreen();

// `panel` is the active panel. Does nothing without a selection, when both
// panels show the same directory, or when the other panel is not on screen.
void CopySelected(Panel& panel, bool move);
