#include "fileops/make_dir.h"

#include "fileops/copy_move.h"
#include "panels/panel_draw.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace {

constexpr int kWindowHeight = 45;
constexpr uint8_t kWindowColour = 7;
constexpr uint8_t kWindowInset = 3;
constexpr uint8_t kFieldColour = 3;
constexpr uint8_t kNameColour = 0;
constexpr uint8_t kNameLength = 12;
constexpr size_t kBaseLength = 8;
constexpr std::string_view kTitle = "Create directory";

// The name must be one name in the active panel's directory: with a drive or
// a backslash in it the DOS call would make the directory somewhere else,
// and the panel would list a directory it does not hold.
bool IsBareName(std::string_view name) {
  return name.find_first_of(":\\/") == std::string_view::npos;
}

}  // namespace

std::string FitDirectoryName(std::string_view typed) {
  const size_t dot = typed.find('.');
  if (dot == std::string_view::npos) return std::string(typed.substr(0, kBaseLength));
  if (dot > kBaseLength) {
    std::string fitted = std::string(typed.substr(0, kBaseLength)) + std::string(typed.substr(dot));
    return fitted.substr(0, kEntryNameCapacity);
  }
  return std::string(typed);
}

void MakeDirectory(Panel& panel) {
  const uint8_t oldColour = GetColor();
  Panel& other = OtherPanel(panel);
  const std::string otherName = CursorEntryName(other);

  const int w = 3 * panel.border + 18 * panel.charWidth + 39;
  const int x = (GetMaxX() - w) / 2;
  const int y = (GetMaxY() - kWindowHeight) / 2;
  SavedScreen saved = SaveScreenRect(x, y, x + WindowWidth(static_cast<int16_t>(w), kTitle, true),
                                     y + kWindowHeight);
  DrawWindow(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
             kWindowHeight, kWindowColour, kWindowInset, kTitle, true);
  SetColor(kNameColour);
  // The editor takes its field colour from the pixel at its origin.
  const int ex = x + (w - 15 * panel.charWidth) / 2;
  const int ey = y + 2 * panel.rowHeight;
  PutPixel(ex, ey, kFieldColour);
  const std::string typed = EditLine(ex, ey, kNameLength, kNameColour);
  const std::string name = typed == kEditCancelled ? typed : FitDirectoryName(typed);
  RestoreScreenRect(saved);
  SetColor(oldColour);
  if (name == kEditCancelled || name.empty()) return;

  if (!IsBareName(name) || DosMkDir(name) != kDosOk) {
    ShowError(static_cast<int16_t>(y), "Error creating directory!");
    return;
  }
  RefreshEntry(name, panel);
  SortPanel(panel);
  PlaceCursorOnName(panel, name, CursorRule::kRecentre);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
  if (panel.path.View() == other.path.View()) {
    RefreshEntry(name, other);
    SortPanel(other);
    PlaceCursorOnName(other, otherName, CursorRule::kKeepCursorVisible);
    if (OtherPanelOnScreen()) DrawPanelList(other);
  }
  SetColor(oldColour);
}
