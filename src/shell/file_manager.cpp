// Start, main loop and shutdown of the file manager.
#include "shell/file_manager.h"

#include <filesystem>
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
#include "platform/pointer.h"
#include "shell/dispatch.h"
#include "shell/pointer_actions.h"
#include "shell/remembered.h"
#include "shell/startup.h"
#include "shell/title.h"
#include "ui/main_screen.h"
#include "ui/window.h"

namespace {

// The three keys that end the program; they pass through Dispatch first,
// which does nothing with them.
bool QuitKey(const std::string& keys) {
  return keys == kPressEsc || keys == kPressF10 || keys == kPressAltX;
}

// A listing that was cut or could not be read is said once, after the
// command that read it. Both panels read at the start (in one folder, most
// often): the same message twice would only take a second key press, a key
// the user meant for the panels, so each message shows once.
void ReportListings() {
  bool saidCut = false, saidUnreadable = false;
  for (Panel& panel : Panels()) {
    const Listing listing = panel.listing;
    panel.listing = Listing::Complete;
    if (listing == Listing::Cut && !saidCut) {
      saidCut = true;
      ShowError(static_cast<int16_t>(GetMaxY() / 3), "Only the first 2500 entries are listed");
    } else if (listing == Listing::Unreadable && !saidUnreadable) {
      saidUnreadable = true;
      ShowError(static_cast<int16_t>(GetMaxY() / 3), "Can't read directory");
    }
  }
}

void RunMainLoop() {
  std::string& keys = KeyString();
  do {
    ReportListings();
    ShowFileManagerTitle(Panels()[View().activePanel]);
    // Keys typed and clicks made while the previous command ran are dropped.
    DiscardWaitingKeys();
    DiscardPointerEvents();
    PointerEvent event;
    if (ReadKeyPressOrPointer(event))
      DispatchPointer(event, keys);
    else
      Dispatch(keys, Panels()[View().activePanel]);
  } while (!QuitKey(keys));
}

// The folder panel `index` starts in: the remembered one where it can still
// be entered, else the folder the program started in (or was given).
void EnterStartFolder(int index, const std::string& start, bool given) {
  const std::string& remembered = RememberedFolders()[static_cast<size_t>(index)];
  std::string dos;
  if (!(given && index == 0) && !remembered.empty() && HostToDosPath(remembered, dos) &&
      DosChDir(dos) == kDosOk)
    return;
  DosChDir(start);
}

// The host folders of both panels, for the next start.
void RememberFolders() {
  for (size_t i = 0; i < 2; ++i) {
    std::filesystem::path host;
    if (DosToHostPath(Panels()[i].path.View(), host))
      RememberedFolders()[i] = host.lexically_normal().string();
  }
}

}  // namespace

bool RunFileManager(bool folderGiven) {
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
  for (int i = 0; i < 2; ++i) {
    Panel& panel = Panels()[static_cast<size_t>(i)];
    EnterStartFolder(i, start, folderGiven);
    InitPanel(panel);
    // Both panels start on one folder: one look at it fills both, which
    // halves the start in a folder of a million entries.
    if (&panel != &left && panel.path.View() == left.path.View())
      CopyPanelList(left, panel);
    else
      ReadPanel(panel);
  }
  MakePanelCurrent(Panels()[0]);
  // Nothing is previewed until the first key that asks for it.
  RedrawScreen();
  RunMainLoop();
  RememberFolders();
  for (Panel& panel : Panels()) FreePanel(panel);
  DosChDir(StartDirectory().View());
  EndGraphicalRun();
  return true;
}
