// Panel geometry and drawing: frame, rows, cursor bar.
#include "panels/panel_draw.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/palette.h"
#include "ui/window.h"

namespace {

constexpr std::string_view kPanelTitle = "Files";
constexpr int kFirstRowOffset = 11;  // from the inside of the border to row 0's bar
constexpr int kTextRowOffset = 14;   // to row 0's text

int RowLeft(const Panel& p) {
  return p.x + p.border + 2;
}
int RowRight(const Panel& p) {
  return p.x + p.width - p.border - 3;
}
// A row number equal to visibleRows is valid here: it gives the bottom edge of the last row, which
// ClearRowsFrom uses as its lower limit.
int RowTop(const Panel& p, int row) {
  return p.y + p.border + kFirstRowOffset + row * p.rowHeight;
}
// Centres textColumns columns of 8 pixels in the panel: a width of 160 with 12 columns leaves (160
// - 96) / 2 = 32 pixels on the left.
int TextLeft(const Panel& p) {
  return p.x + (p.width - 8 * p.textColumns) / 2;
}

// The bar includes the first line of the row below, so rows are painted from the top down. Text
// starts 3 pixels under its bar's top and is not touched by that shared line.
void FillRow(const Panel& p, int row, uint8_t colour) {
  SetFillStyle(kSolidFill, colour);
  Bar(RowLeft(p), RowTop(p, row), RowRight(p), RowTop(p, row + 1));
}

// Draws only the text, so the row must be filled first or the old name shows through. `number`
// must be in 1..count, as Entry does not check it.
void WriteEntry(const Panel& p, int row, uint16_t number) {
  const PanelEntry& entry = p.Entry(number);
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  SetTextJustify(kLeftText, kTopText);
  SetColor(EntryTextColour(entry));
  OutTextXY(TextLeft(p), p.y + p.border + kTextRowOffset + row * p.rowHeight,
            FormatEntryName(entry.name.View()));
}

// Clears from the top of row `row` to the bottom of the last visible row.
void ClearRowsFrom(const Panel& p, int row) {
  SetFillStyle(kSolidFill, kPanelColour);
  Bar(RowLeft(p), RowTop(p, row), RowRight(p), RowTop(p, p.visibleRows));
}

}  // namespace

void SetPanelGeometry(Panel& panel, int16_t x, int16_t y, int16_t width, int16_t height,
                      int16_t previewXLarge, int16_t border, int16_t textColumns) {
  panel.x = x;
  panel.y = y;
  panel.width = width;
  panel.height = height;
  panel.previewXLarge = previewXLarge;
  panel.border = border;
  panel.textColumns = textColumns;
  panel.rowHeight = 12;
  panel.charWidth = 8;
  // The 13 covers the 11 pixels above row 0 and 2 below the last row. Height 200 with border 3
  // gives 181 / 12 = 15 rows.
  const int rows = (height - 2 * border - 13) / panel.rowHeight;
  // A panel too low for its border gives a negative number, which the unsigned field would turn
  // into a huge row count.
  panel.visibleRows = static_cast<uint16_t>(rows > 0 ? rows : 0);
  panel.previewXSmall = static_cast<int16_t>((GetMaxX() - 256) / 2);
}

void DrawPanelFrame(const Panel& panel) {
  DrawWindow(panel.x, panel.y, panel.width, panel.height, kPanelColour,
             static_cast<uint8_t>(panel.border), kPanelTitle, true);
}

void BlankPanel(const Panel& panel) {
  const DrawingStateGuard saved;
  SetFillStyle(kSolidFill, kBlankPanelColour);
  Bar(panel.x, panel.y, panel.x + panel.width, panel.y + panel.height);
}

void ClearPanelList(const Panel& panel) {
  const DrawingStateGuard saved;
  WaitForRetrace();
  SetFillStyle(kSolidFill, kPanelColour);
  Bar(panel.x + panel.border + 1, panel.y + panel.border + 10,
      panel.x + panel.width - panel.border - 1, panel.y + panel.height - panel.border - 1);
}

void DrawPanelList(const Panel& panel) {
  const DrawingStateGuard saved;
  if (panel.count == 0) {
    ClearRowsFrom(panel, 0);
    return;
  }
  // With topIndex 11, 20 visible rows and 25 entries, last is 25: rows 0 to 14 are drawn and
  // clearing starts at row 15.
  const int last = std::min<int>(panel.topIndex + panel.visibleRows - 1, panel.count);
  for (int i = panel.topIndex; i <= last; ++i) {
    const int row = i - panel.topIndex;
    FillRow(panel, row, kPanelColour);
    WriteEntry(panel, row, static_cast<uint16_t>(i));
  }
  // Rows left over from a longer list; a single line when every row is used.
  ClearRowsFrom(panel, last + 1 - panel.topIndex);
}

void DrawCursorRow(uint8_t background, const Panel& panel) {
  const DrawingStateGuard saved;
  // The cursor must lie on the shown page, since the row is not checked. In an empty panel cursor
  // and topIndex are both 1, so the bar appears on row 0 without text.
  const int row = panel.cursor - panel.topIndex;
  FillRow(panel, row, background);
  if (panel.count >= 1) WriteEntry(panel, row, panel.cursor);
}

uint16_t EntryAtPoint(const Panel& panel, int x, int y) {
  if (x < RowLeft(panel) || x > RowRight(panel) || y < RowTop(panel, 0)) return 0;
  // A row's bar reaches the top of the next one; the lower row owns that line.
  const int row = (y - RowTop(panel, 0)) / panel.rowHeight;
  if (row >= panel.visibleRows) return 0;
  const int number = panel.topIndex + row;
  return number <= panel.count ? static_cast<uint16_t>(number) : uint16_t{0};
}

std::string FormatEntryName(std::string_view name) {
  const size_t dot = name.find('.');
  if (name == kParentName || dot == std::string_view::npos) return std::string(name);
  // Columns 1-8 the name part, a blank in column 9, the extension from 10.
  std::string shown(name.substr(0, dot));
  // "ABC.TAP" has its dot at 3 and gets 6 blanks, so "TAP" starts in column 10. A longer first
  // part still gets one blank.
  shown.append(dot < 9 ? 9 - dot : 1, ' ');
  shown.append(name.substr(dot + 1));
  if (shown.size() > kEntryNameCapacity) shown.resize(kEntryNameCapacity);
  return shown;
}

uint8_t EntryTextColour(const PanelEntry& entry) {
  // Later tests win: selection hides the picture colour, which hides the directory or file colour.
  uint8_t colour = entry.isDirectory ? kDirectoryText : kFileText;
  if (entry.isPicture) colour = kPictureText;
  if (entry.selected) colour = kSelectedText;
  return colour;
}
