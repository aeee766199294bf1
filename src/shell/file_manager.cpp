// Start, main loop and shutdown of the file manager.
#include "shell/file_manager.h"

#include <string>

#include "panels/drive_window.h"
#include "panels/navigate.h"
#include "panels/panel.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "shell/dispatch.h"
#include "shell/startup.h"
#include "ui/main_screen.h"

namespace {

// The three keys that end the program; they pass through Dispatch first,
// which does nothing with them.
bool QuitKey(const std::string& keys) {
  return keys == kPressEsc || keys == kPressF10 || keys == kPressAltX;
}

void RunMainLoop() {
  std::string& keys = KeyString();
  do {
    // Keys typed while the previous command ran are dropped.
    DiscardWaitingKeys();
    ReadKeyPress();
    Dispatch(keys, Panels()[View().activePanel]);
  } while (!QuitKey(keys));
}

}  // namespace

bool RunFileManager() {
  ViewState& view = View();
  if (view.screenSize > 1) view.screenSize = 1;  // the preview is x1 or x2 only
  if (!StartGraphics()) return false;
  ClearDevice();
  StartPictureEngine();
  // The drive probe changes drives and comes back here, so this comes first.
  std::string start;
  DosGetCurDir(0, start);
  StartDirectory().Assign(start);
  BuildDriveList();
  view.activePanel = 0;
  Panel& left = Panels()[0];
  for (Panel& panel : Panels()) {
    InitPanel(panel);
    // Both panels start on one folder: one look at it fills both, which
    // halves the start in a folder of a million entries.
    if (&panel != &left && panel.path.View() == left.path.View())
      CopyPanelList(left, panel);
    else
      ReadPanel(panel);
  }
  // Nothing is previewed until the first key that asks for it.
  RedrawScreen();
  RunMainLoop();
  for (Panel& panel : Panels()) FreePanel(panel);
  DosChDir(StartDirectory().View());
  EndGraphicalRun();
  return true;
}
