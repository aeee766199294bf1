// The two key tables of the file manager: one row per key, so that a key is
// wired or changed in one line.
#include "shell/dispatch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

#include "convert/convert.h"
#include "fileops/container_ops.h"
#include "fileops/copy_move.h"
#include "panels/container_folder.h"
#include "panels/cursor.h"
#include "panels/drive_window.h"
#include "panels/navigate.h"
#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "shell/mode_change.h"
#include "shell/preview.h"
#include "shell/settings.h"
#include "shell/slideshow.h"
#include "ui/about.h"
#include "ui/main_screen.h"
#include "ui/window.h"

namespace {

using KeyAction = void (*)(Panel& panel);

struct KeyBinding {
  uint8_t code;  // scan code of an extended key, or a plain key upper-cased
  KeyAction action;
  bool previewAfter;  // the picture under the cursor is shown again afterwards
};

// A container is read again as a container.
void ReRead(Panel& panel) {
  if (InContainer(panel))
    RereadContainer(panel);
  else
    ReadPanel(panel);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
}

void DriveOfActivePanel(Panel& panel) {
  ChooseDrive(panel);
  DrawCursorRow(kCursorColour, panel);
}

// Alt-F1/Alt-F2. A panel under the large preview gets no drive window; after
// a window on the inactive panel the active panel's directory is made current
// again.
void DriveWindowFor(Panel& active, int target) {
  const bool targetActive = target == View().activePanel;
  if (!PanelCovered(target)) ChooseDrive(Panels()[target]);
  if (targetActive)
    DrawCursorRow(kCursorColour, active);
  else
    KeepPanelCurrent(active);
}
void DriveOfLeftPanel(Panel& active) {
  DriveWindowFor(active, 0);
}
void DriveOfRightPanel(Panel& active) {
  DriveWindowFor(active, 1);
}

void Switch(Panel&) {
  SwitchPanel();
}

// "+" and "-": the palette survives the mode change; the screen is laid out
// again for the new size.
void ModeStep(int step) {
  const int mode = Shell().videoMode + step;
  if (mode < kMode640x480 || mode > kMode1024x768) return;
  ChangeVideoMode(static_cast<int16_t>(mode));
  RedrawScreen();
}
void ModeUp(Panel&) {
  ModeStep(+1);
}
void ModeDown(Panel&) {
  ModeStep(-1);
}

// An option change, then its new value on the information panel.
template <void (*Toggle)()>
void Option(Panel&) {
  Toggle();
  DrawInfoPanel(false);
}

// OFF to STD only starts the palette swaps; the changes to and from the
// 128-colour mode decode the picture differently, so it is shown again.
void Flash(Panel&) {
  CycleFlash();
  if (Options().flash != 1) Preview();
  DrawInfoPanel(false);
}

void About(Panel&) { ShowAbout(); }
void Convert(Panel& panel) { ConvertDialog(panel, Preview); }
// F5/F6 with the other panel on the same directory would write nothing; the
// error box says so rather than nothing happening.
bool TargetIsSource(const Panel& panel) {
  const Panel& other = Panels()[1 - View().activePanel];
  return panel.selectedCount > 0 && OtherPanelOnScreen() &&
         (panel.path.View() == other.path.View() ||
          DosSameFile(panel.path.View(), other.path.View()));
}
bool RefusedOntoItself(const Panel& panel) {
  if (!TargetIsSource(panel)) return false;
  ShowError(static_cast<int16_t>(GetMaxY() / 3), "Target is the source directory");
  return true;
}
// Inside a container F5 takes the screens out, and F6, F7, F8 are refused.
void Copy(Panel& panel) {
  if (!RefusedOntoItself(panel)) CopyOrTakeOut(panel);
}
void Move(Panel& panel) {
  if (!RefusedOntoItself(panel)) MoveUnlessContainer(panel);
}

// clang-format off
constexpr std::array kExtendedKeys = {
    //         scan code   action               preview after
    KeyBinding{kScanAltR,  ReRead,              false},
    KeyBinding{kScanAltD,  DriveOfActivePanel,  false},
    KeyBinding{kScanF1,    About,               false},
    KeyBinding{kScanF2,    ReRead,              false},
    KeyBinding{kScanF4,    Convert,             false},
    KeyBinding{kScanF5,    Copy,                false},  // the selected files
    KeyBinding{kScanF6,    Move,                false},
    KeyBinding{kScanF7,    MakeDirectoryUnlessContainer, false},
    KeyBinding{kScanF8,    DeleteUnlessContainer, false},
    KeyBinding{kScanF9,    RunSlideshow,        false},  // ends with its own preview
    KeyBinding{kScanUp,    CursorUp,            true},
    KeyBinding{kScanPgUp,  PageUp,              true},
    KeyBinding{kScanLeft,  PageUp,              true},
    KeyBinding{kScanRight, PageDown,            true},
    KeyBinding{kScanDown,  CursorDown,          true},
    KeyBinding{kScanPgDn,  PageDown,            true},
    KeyBinding{kScanIns,   ToggleSelection,     true},
    KeyBinding{kScanDel,   DeleteUnlessContainer, false},  // as F8
    KeyBinding{kScanAltF1, DriveOfLeftPanel,    false},
    KeyBinding{kScanAltF2, DriveOfRightPanel,   false},
};
// F10 and Alt-X reach no entry: the main loop ends on them.

constexpr std::array kPlainKeys = {
    //         key            action                  preview after
    KeyBinding{kKeyBackspace, GoToParent,             true},
    KeyBinding{kKeyTab,       Switch,                 true},
    KeyBinding{kKeyEnter,     OpenEntry,              true},
    KeyBinding{' ',           ToggleSelection,        true},
    KeyBinding{'*',           InvertSelection,        false},
    KeyBinding{'+',           ModeUp,                 true},   // also when nothing changed
    KeyBinding{'-',           ModeDown,               true},
    KeyBinding{'A',           Option<ToggleAttr>,     true},
    KeyBinding{'F',           Flash,                  false},  // previews inside when needed
    KeyBinding{'B',           Option<ToggleBright>,   false},  // palette only
    KeyBinding{'C',           Option<ToggleColor>,    false},  // palette only
    KeyBinding{'I',           Option<ToggleInverse>,  true},
    KeyBinding{'X',           Option<TogglePicMode>,  true},
};
// Esc reaches no entry: the main loop ends on it.
// clang-format on

const KeyBinding* Find(std::span<const KeyBinding> table, uint8_t code) {
  auto it = std::find_if(table.begin(), table.end(),
                         [code](const KeyBinding& binding) { return binding.code == code; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

void Dispatch(std::string_view keys, Panel& panel) {
  if (keys.empty()) return;
  const bool twoCodes = keys.size() == 2;
  if (twoCodes && keys[0] != kKeyExtended) return;  // two ordinary keys typed together
  const KeyBinding* binding =
      twoCodes ? Find(kExtendedKeys, static_cast<uint8_t>(keys[1]))
               : Find(kPlainKeys,
                      static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(keys[0]))));
  if (!binding) return;
  binding->action(panel);
  if (binding->previewAfter) Preview();
}
