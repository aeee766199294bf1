#include "shell/viewer.h"

#include <cctype>

#include "formats/container_picture.h"
#include "formats/formats.h"
#include "panels/view_state.h"
#include "picture/options.h"
#include "platform/cmdline.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "shell/mode_change.h"
#include "shell/settings.h"
#include "shell/title.h"

namespace {

// The file name is read again for every load. `screen` counts the screens
// of a tape, snapshot or disk image from 0; the first is what LoadPicture
// shows of it.
bool LoadViewedPicture(const std::string& name, size_t screen) {
  const auto scale = static_cast<uint8_t>(View().screenSize + 1);
  if (screen == 0) return LoadPicture(-1, -1, name, scale);
  size_t count = 0;
  return LoadContainerPicture(-1, -1, name, scale, screen, count);
}

// PgDn and PgUp step through a container's screens: true when the screen
// stepped to was shown. At either end, and for any other picture, nothing
// is shown and the key reloads as every other key does.
bool StepScreen(const std::string& name, std::string_view keys, size_t& screen) {
  if (keys.size() != 2 || keys[0] != kKeyExtended) return false;
  const auto scan = static_cast<uint8_t>(keys[1]);
  if (scan == kScanPgDn && LoadViewedPicture(name, screen + 1)) {
    ++screen;
    return true;
  }
  if (scan == kScanPgUp && screen > 0 && LoadViewedPicture(name, screen - 1)) {
    --screen;
    return true;
  }
  return false;
}

// The wheel changes the scale as "*" and "/" do; nothing else of the mouse
// has a meaning here.
char KeyOfPointer(const PointerEvent& event) {
  if (event.kind == PointerKind::WheelUp) return '*';
  if (event.kind == PointerKind::WheelDown) return '/';
  return 0;
}

void ActOnKey(char key) {
  ShellSettings& s = Shell();
  ViewState& v = View();
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case '*':
      if (v.screenSize < 3) {
        ++v.screenSize;
        ClearDevice();
      }
      break;
    case '/':
      if (v.screenSize > 0) {
        --v.screenSize;
        ClearDevice();
      }
      break;
    case '+':
      if (s.videoMode < kMode1024x768) ChangeVideoMode(static_cast<int16_t>(s.videoMode + 1));
      break;
    case '-':
      if (s.videoMode > kMode640x480) ChangeVideoMode(static_cast<int16_t>(s.videoMode - 1));
      break;
    case 'A':
      ToggleAttr();
      break;
    case 'F':
      CycleFlash();
      break;
    case 'B':
      ToggleBright();
      break;
    case 'C':
      ToggleColor();
      break;
    case 'I':
      ToggleInverse();
      break;
    case 'X':
      TogglePicMode();
      break;
    default:
      break;
  }
}

}  // namespace

void RunViewer() { RunViewerOn(ParamStr(1)); }

void RunViewerOn(const std::string& name) {
  ShowPictureTitle(name);
  size_t screen = 0;
  if (!LoadViewedPicture(name, screen)) return;
  for (;;) {
    PointerEvent event;
    if (ReadKeyPressOrPointer(event)) {
      const char key = KeyOfPointer(event);
      if (key == 0) continue;
      KeyString().assign(1, key);
    }
    const std::string& keys = KeyString();
    // Several codes in one press (typed ahead, or an extended key) take no
    // action of the table; only the reload below follows.
    if (keys.size() == 1) {
      ActOnKey(keys[0]);
      if (keys[0] == kKeyEsc || keys[0] == kKeyEnter) return;
    }
    if (StepScreen(name, keys, screen)) continue;
    // Bright and Color act through the palette alone; every other key reloads.
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(keys[0])));
    if (first != 'B' && first != 'C') LoadViewedPicture(name, screen);
  }
}
