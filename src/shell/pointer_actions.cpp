#include "shell/pointer_actions.h"

#include "panels/cursor.h"
#include "panels/navigate.h"
#include "panels/panel.h"
#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "platform/cmdline.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "shell/dispatch.h"
#include "shell/preview.h"
#include "shell/title.h"
#include "shell/viewer.h"
#include "ui/main_screen.h"
#include "ui/window.h"

namespace {

int16_t ErrorTop() {
  return static_cast<int16_t>(GetMaxY() / 3);
}

Panel& ActivePanel() {
  return Panels()[View().activePanel];
}

// The press of function key `number` (1..10).
std::string FunctionKeyPress(int number) {
  return {static_cast<char>(kKeyExtended), static_cast<char>(kScanF1 + number - 1)};
}

// Makes panel `index` active (as Tab would) and puts its cursor on entry
// `number`, redrawing what moved.
void PlaceCursorAt(int index, uint16_t number) {
  if (index != View().activePanel) SwitchPanel();
  Panel& panel = ActivePanel();
  DrawCursorRow(kPanelColour, panel);
  panel.cursor = number;
  DrawCursorRow(kCursorColour, panel);
}

void Press(std::string_view press, std::string& keys) {
  keys = press;
  Dispatch(keys, ActivePanel());
}

// A click of any kind on a row of a panel that is on the screen.
bool ClickOnPanel(const PointerEvent& event, std::string& keys) {
  for (int index = 0; index < 2; ++index) {
    if (PanelCovered(index)) continue;
    const uint16_t number = EntryAtPoint(Panels()[index], event.x, event.y);
    if (number == 0) continue;
    PlaceCursorAt(index, number);
    if (event.kind == PointerKind::DoubleClick)
      Press(kPressEnter, keys);
    else if (event.kind == PointerKind::RightClick)
      Press(kPressIns, keys);
    else
      Preview();
    return true;
  }
  return false;
}

constexpr std::string_view kCannotOpenDropped = "Can't open what was dropped";

// The file manager screen again after the viewer had the whole screen.
void BackFromViewer(uint8_t screenSize) {
  View().screenSize = screenSize;
  ClearDevice();
  KeepPanelCurrent(ActivePanel());
  RedrawScreen();
  Preview();
}

// Whether the file can be opened for reading at all (one of another user's,
// say, may not): that is told apart from a file that is no picture.
bool Readable(const std::string& name) {
  DosFile file;
  if (DosOpenRead(file, name) != kDosOk) return false;
  DosClose(file);
  return true;
}

void ViewDroppedFile(const std::string& dosName) {
  const uint8_t screenSize = View().screenSize;
  std::string name;
  bool shown = false, readable = false;
  if (EnterFolderOfFile(dosName, name)) {
    ClearDevice();
    Engine().formatTag.clear();  // every reader names the format it loaded
    RunViewerOn(name);
    shown = !Engine().formatTag.empty();
    readable = shown || Readable(name);
    BackFromViewer(screenSize);
  }
  if (shown) return;
  // The viewer named the file in the title before it found it could not show
  // it; the box is the file manager's.
  ShowFileManagerTitle(ActivePanel());
  ShowError(ErrorTop(), readable ? "Not a picture the viewer can show" : kCannotOpenDropped);
}

void OpenDropped(const std::string& hostPath) {
  std::string dos;
  uint8_t attr = 0;
  if (!HostToDosPath(hostPath, dos) || DosGetAttr(dos, attr) != kDosOk) {
    ShowError(ErrorTop(), kCannotOpenDropped);
    return;
  }
  if (attr & kAttrDirectory) {
    OpenFolder(ActivePanel(), dos);
    Preview();
  } else {
    ViewDroppedFile(dos);
  }
}

}  // namespace

void DispatchPointer(const PointerEvent& event, std::string& keys) {
  keys.clear();
  switch (event.kind) {
    case PointerKind::Drop:
      OpenDropped(event.path);
      keys.clear();  // the Esc that left the viewer does not end the file manager
      return;
    case PointerKind::WheelUp:
      Press(kPressUp, keys);
      return;
    case PointerKind::WheelDown:
      Press(kPressDown, keys);
      return;
    case PointerKind::Click:
      // A double click on a label is one press of its key, not two.
      if (const int key = KeyBarKeyAt(event.x, event.y)) {
        Press(FunctionKeyPress(key), keys);
        return;
      }
      [[fallthrough]];
    case PointerKind::DoubleClick:
    case PointerKind::RightClick:
      ClickOnPanel(event, keys);
      return;
  }
}
