// Drawing a panel: its geometry for the screen size, the window frame, the
// list rows with their formatted names, and the cursor bar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panels/panel.h"

// clang-format off
constexpr uint8_t kPanelColour      = 25;  // window fill and list background
constexpr uint8_t kCursorColour     = 3;   // the cursor bar
constexpr uint8_t kDirectoryText    = 15;
constexpr uint8_t kFileText         = 0;
constexpr uint8_t kPictureText      = 29;
constexpr uint8_t kSelectedText     = 4;
constexpr uint8_t kBlankPanelColour = 0;
// clang-format on

// Stores the geometry and derives rowHeight 12, charWidth 8, visibleRows and
// previewXSmall (the left x of a x1 picture, centred on the screen).
void SetPanelGeometry(Panel& panel, int16_t x, int16_t y, int16_t width, int16_t height,
                      int16_t previewXLarge, int16_t border, int16_t textColumns);
// The window of the frame rectangle, titled "Files"; no rows.
void DrawPanelFrame(const Panel& panel);
// The whole frame rectangle in black (under the large preview).
void BlankPanel(const Panel& panel);
// The list area in the panel colour, after the retrace (removes the drive window).
void ClearPanelList(const Panel& panel);
// Every visible row; the rows below the last entry are cleared. No cursor bar.
void DrawPanelList(const Panel& panel);
// The row of entry `cursor` on `background`: kCursorColour shows the bar,
// kPanelColour removes it.
void DrawCursorRow(uint8_t background, const Panel& panel);

// The number of the entry whose row holds screen point (x, y), or 0 when the
// point is on no listed entry's row (the frame, the rows below the list).
uint16_t EntryAtPoint(const Panel& panel, int x, int y);
// The name as a row shows it: the part before the first "." in columns 1-8, a
// blank, the rest from column 10. ".." and names without a dot stay unchanged.
std::string FormatEntryName(std::string_view name);
// Text colour of an entry: directory, file, picture or selected file.
uint8_t EntryTextColour(const PanelEntry& entry);
