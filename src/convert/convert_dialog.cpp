// The Convert dialog: a menu of the four conversions in the middle of the
// screen, moved with Up and Down, started with Enter, left with Esc.
#include <algorithm>
#include <string>

#include "convert/convert.h"
#include "panels/panel.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/window.h"

namespace {

constexpr std::string_view kDialogTitle = "Convert";
constexpr uint8_t kDialogColour = 34;
constexpr uint8_t kHighlightColour = colour::kBlack;
constexpr uint8_t kLabelColour = colour::kWhite;
constexpr int kRows = static_cast<int>(kConversionCount);

// The box and its rows, from the panel's border, character width and row height.
struct MenuBox {
  int x = 0, y = 0, w = 0, h = 0;
  int border = 0, charWidth = 0, rowHeight = 0;
};

MenuBox LayOut(const Panel& panel) {
  size_t longest = kDialogTitle.size();
  for (const Conversion& c : Conversions()) longest = std::max(longest, c.label.size());
  MenuBox box;
  box.border = panel.border;
  box.charWidth = panel.charWidth;
  box.rowHeight = panel.rowHeight;
  box.w = 3 * box.border + (static_cast<int>(longest) + 2) * box.charWidth + 39;
  box.h = 3 * box.border + kRows * box.rowHeight + 10;
  box.x = (GetMaxX() - box.w) / 2;
  box.y = (GetMaxY() - box.h) / 2;
  return box;
}

void DrawLabel(const MenuBox& box, int row) {
  SetColor(kLabelColour);
  OutTextXY(box.x + box.border + box.charWidth,
            box.y + 2 * box.border + 11 + (row - 1) * box.rowHeight,
            Conversions()[static_cast<size_t>(row - 1)].label);
}

// Row `row` (from 1) on the black highlight or on the window's own colour.
void DrawRow(const MenuBox& box, int row, bool highlighted) {
  const FillSettings fill = GetFillSettings();
  const uint8_t colour = GetColor();
  SetFillStyle(kSolidFill, highlighted ? kHighlightColour : kDialogColour);
  Bar(box.x + box.border + 2, box.y + box.border + 11 + (row - 1) * box.rowHeight,
      box.x + box.w - box.border - 3, box.y + box.border + 11 + row * box.rowHeight);
  DrawLabel(box, row);
  SetFillStyle(fill.pattern, fill.color);
  SetColor(colour);
}

// The row (from 1) holding screen point (x, y), or 0.
int RowAt(const MenuBox& box, int x, int y) {
  const int top = box.y + box.border + 11;
  if (x < box.x + box.border + 2 || x > box.x + box.w - box.border - 3 || y < top) return 0;
  const int row = (y - top) / box.rowHeight + 1;
  return row <= kRows ? row : 0;
}

// Runs the menu; the chosen row, or 0 for Esc.
int RunMenu(const MenuBox& box) {
  int current = 1;
  DrawRow(box, current, true);
  for (;;) {
    DiscardWaitingKeys();
    PointerEvent event;
    if (ReadKeyPressOrPointer(event)) {
      // A click on a row starts that conversion, as Enter on it would.
      const int row = RowAt(box, event.x, event.y);
      if (event.kind != PointerKind::Click || row == 0) continue;
      if (row != current) {
        DrawRow(box, current, false);
        DrawRow(box, row, true);
      }
      return row;
    }
    const std::string& keys = KeyString();
    int next = current;
    if (keys == kPressUp && current > 1) next = current - 1;
    if (keys == kPressDown && current < kRows) next = current + 1;
    if (next != current) {
      DrawRow(box, current, false);
      current = next;
      DrawRow(box, current, true);
    }
    if (keys == kPressEsc) return 0;
    if (keys == kPressEnter) return current;
  }
}

}  // namespace

void ConvertDialog(Panel& panel, PreviewFunction preview) {
  if (panel.selectedCount == 0) return;
  const uint8_t colour = GetColor();
  const MenuBox box = LayOut(panel);
  SavedScreen saved = SaveScreenRect(box.x, box.y, box.x + box.w, box.y + box.h);
  DrawWindow(static_cast<int16_t>(box.x), static_cast<int16_t>(box.y),
             static_cast<int16_t>(box.w), static_cast<int16_t>(box.h), kDialogColour,
             static_cast<uint8_t>(box.border), kDialogTitle, true);
  for (int row = 1; row <= kRows; ++row) DrawLabel(box, row);
  const int chosen = RunMenu(box);
  RestoreScreenRect(saved);
  if (chosen != 0) ConvertSelected(panel, Conversions()[static_cast<size_t>(chosen - 1)].kind, preview);
  // The Esc that closed the menu must not also end the file manager.
  KeyString().assign(1, static_cast<char>(kKeyExtended));
  SetColor(colour);
}
