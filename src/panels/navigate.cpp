// Directory changes, the panel switch and the preview size.
#include "panels/navigate.h"

#include "panels/container_folder.h"
#include "panels/cursor.h"
#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "ui/main_screen.h"
#include "ui/window.h"

namespace {

constexpr size_t kRootLength = 3;  // "C:\"

// Selects the panel's drive, which keeps that drive's own current directory.
void SelectDrive(const Panel& panel) {
  DosChDir(panel.path.View().substr(0, 2));
}

void FillBlack(int left, int top, int right, int bottom) {
  const FillSettings saved = GetFillSettings();
  SetFillStyle(kSolidFill, 0);
  Bar(left, top, right, bottom);
  SetFillStyle(saved.pattern, saved.color);
}

// The area a picture of `scale` at PreviewX takes, centred vertically, one
// pixel wider and higher than the picture.
void ClearPreviewArea(int scale) {
  const int x = View().previewX, top = (GetMaxY() - 192 * scale) / 2;
  FillBlack(x, top, x + 256 * scale, top + 192 * scale);
}

// Enters the nearest directory above `path` that can be entered; false when
// none can (the drive is gone), and the current directory stays as it was.
bool EnterNearestAbove(std::string_view path) {
  std::string above(path);
  while (above.size() > kRootLength) {
    const size_t cut = above.find_last_of('\\');
    above.resize(cut == std::string::npos || cut < kRootLength ? kRootLength : cut);
    if (DosChDir(above) == kDosOk) return true;
  }
  return false;
}

// Why a directory could not be entered: its DOS path would not fit the
// panel's path, or the host refused it.
void ShowCannotEnter(size_t pathLength) {
  ShowError(static_cast<int16_t>(GetMaxY() / 3),
            pathLength > kPanelPathCapacity ? "Path too long (78 characters at most)"
                                            : "Can't enter directory");
}

void ReadAndShow(Panel& panel) {
  ReadPanel(panel);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
}

void TogglePreviewSize(const Panel& panel) {
  ViewState& v = View();
  ClearPreviewArea(v.screenSize + 1);
  v.screenSize = static_cast<uint8_t>(1 - v.screenSize);
  const Panel& other = Panels()[1 - v.activePanel];
  const bool narrow = GetMaxX() < kWideScreenMaxX;
  if (v.screenSize == 0) {
    v.previewX = panel.previewXSmall;
    if (narrow) {  // no longer covered
      DrawPanelFrame(other);
      DrawPanelList(other);
    }
  } else {
    v.previewX = panel.previewXLarge;
    if (narrow) BlankPanel(other);  // the large preview will cover it
  }
}

}  // namespace

PanelPathText& StartDirectory() {
  static PanelPathText start;
  return start;
}

bool MakePanelCurrent(const Panel& panel) {
  return DosChDir(PanelFolder(panel)) == kDosOk;
}

void KeepPanelCurrent(Panel& panel) {
  if (MakePanelCurrent(panel)) return;
  EnterNearestAbove(panel.path.View());
  ReadAndShow(panel);
}

void GoToParent(Panel& panel) {
  if (InContainer(panel)) {
    // The folder holding the container may have gone meanwhile.
    if (!MakePanelCurrent(panel)) EnterNearestAbove(panel.path.View());
    CloseContainer(panel);
    KeepCursorVisible(panel);
    DrawPanelList(panel);
    DrawCursorRow(kCursorColour, panel);
    return;
  }
  const std::string_view path = panel.path.View();
  if (path.size() <= kRootLength) return;
  const std::string left(path.substr(path.find_last_of('\\') + 1).substr(0, kEntryNameCapacity));
  SelectDrive(panel);
  // The directory shown may have been removed together with its parent.
  if (DosChDir(kParentName) != kDosOk) EnterNearestAbove(path);
  ReadPanel(panel);
  if (uint16_t found = FindEntry(panel, left, 1, panel.dirCount)) panel.cursor = found;
  KeepCursorVisible(panel);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
}

void OpenEntry(Panel& panel) {
  if (panel.count == 0) return;
  const PanelEntry& entry = panel.Entry(panel.cursor);
  if (entry.isDirectory && entry.name == kParentName) {
    GoToParent(panel);
  } else if (entry.isDirectory) {
    SelectDrive(panel);
    if (DosChDir(entry.name.View()) != kDosOk) {
      const size_t separator = panel.path.length > kRootLength ? 1 : 0;
      ShowCannotEnter(panel.path.length + separator + entry.name.length);
    }
    ReadAndShow(panel);
  } else if (OpenContainer(panel)) {
    DrawPanelList(panel);
    DrawCursorRow(kCursorColour, panel);
  } else {
    TogglePreviewSize(panel);
  }
}

bool OpenFolder(Panel& panel, std::string_view dosPath) {
  if (DosChDir(dosPath) != kDosOk) {
    ShowCannotEnter(dosPath.size());
    KeepPanelCurrent(panel);
    return false;
  }
  ReadAndShow(panel);
  return true;
}

void SwitchPanel() {
  ViewState& v = View();
  std::array<Panel, 2>& panels = Panels();
  EraseFormatTag();
  Panel& old = panels[v.activePanel];
  DrawCursorRow(kPanelColour, old);
  v.activePanel = static_cast<uint8_t>(1 - v.activePanel);
  Panel& now = panels[v.activePanel];
  KeepPanelCurrent(now);
  const uint16_t top = now.topIndex;
  KeepCursorVisible(now);
  if (now.topIndex != top) DrawPanelList(now);
  DrawCursorRow(kCursorColour, now);
  if (GetMaxX() < kWideScreenMaxX && v.screenSize == 1) {
    // The large preview moves over the panel just left.
    BlankPanel(old);
    ClearPreviewArea(2);
    DrawPanelFrame(now);
    DrawPanelList(now);
    DrawCursorRow(kCursorColour, now);
    v.previewX = now.previewXLarge;
  }
}
