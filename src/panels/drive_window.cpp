// The drive list and the drive window.
#include "panels/drive_window.h"

#include <cctype>
#include <string>

#include "panels/navigate.h"
#include "panels/panel_draw.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint8_t kDriveText = 15;
constexpr uint8_t kHighlight = 0;

std::string DriveName(char letter) {
  // The braces build a string of these two characters, which just fills a FixedText<2>.
  return {letter, ':'};
}

// The geometry shared by drawing and hit testing, so a click lands on the row that was painted.
// Drives are numbered from 1, and the panel is held by reference and must outlive the window.
struct DriveWindow {
  const Panel& panel;
  int x, y, width;

  int RowTop(int drive) const { return y + 2 + panel.border + (drive - 1) * panel.rowHeight; }

  // The drive whose row holds screen point (px, py), or 0.
  int DriveAt(int px, int py, int count) const {
    // Points above the first row must be refused before the division, which rounds toward zero and
    // would take a point just above it for drive 1.
    if (px < x + 2 + panel.border || px > x + width - 3 - panel.border || py < RowTop(1)) return 0;
    const int drive = (py - RowTop(1)) / panel.rowHeight + 1;
    return drive <= count ? drive : 0;
  }

  void DrawDrive(int drive, uint8_t background) const {
    SetFillStyle(kSolidFill, background);
    // The bar includes its bottom line, which is also the top line of the next row.
    Bar(x + 2 + panel.border, RowTop(drive), x + width - 3 - panel.border, RowTop(drive + 1));
    SetColor(kDriveText);
    // The name is two characters wide, so it starts one character left of the middle.
    OutTextXY(x + panel.border + width / 2 - panel.charWidth,
              y + 2 + 2 * panel.border + (drive - 1) * panel.rowHeight,
              Drives().names[drive - 1].View());
  }
};

// The drive whose letter is `key`, or 0.
int DriveForKey(char key) {
  // The cast keeps character codes above 127 from reaching toupper as negative values, which it
  // does not accept.
  const std::string wanted =
      DriveName(static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
  const DriveList& drives = Drives();
  for (int i = 1; i <= drives.Count(); ++i)
    if (drives.names[i - 1] == wanted) return i;
  return 0;
}

}  // namespace

DriveList& Drives() {
  static DriveList drives;
  return drives;
}

void BuildDriveList() {
  DriveList& drives = Drives();
  drives = DriveList{};
  const uint8_t equipment = BiosEquipmentByte();
  // Bit 0 says that there are floppies, and bits 6-7 hold their number less one: 0x01 gives one,
  // 0x41 two. Higher counts are held to two, since the letters from C: on are tried below.
  if (equipment & 0x01) drives.floppyCount = (equipment & 0xC0) == 0 ? 1 : 2;
  for (int i = 0; i < drives.floppyCount; ++i)
    drives.names[i].Assign(DriveName(static_cast<char>('A' + i)));
  // Selecting a drive reads no disk, so drives without a medium are listed.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (DosChDir(DriveName(letter)) != kDosOk) continue;
    // Count() is the index of the first free name, so the name is stored before the counter grows.
    // Two floppies and 24 letters fill kMaxDrives exactly.
    drives.names[drives.Count()].Assign(DriveName(letter));
    ++drives.otherDriveCount;
  }
  // The probing moved the current drive, so StartDirectory must already be set when this function
  // is called.
  DosChDir(StartDirectory().View());
}

void ChooseDrive(Panel& panel) {
  const DriveList& drives = Drives();
  const int count = drives.Count();
  const uint8_t savedColour = GetColor();
  const FillSettings savedFill = GetFillSettings();
  const TextSettings savedText = GetTextSettings();
  const DriveWindow window{panel, panel.x + 2 * panel.border, panel.y + 2 * panel.border + 9,
                           8 * panel.charWidth};
  DrawWindow(static_cast<int16_t>(window.x), static_cast<int16_t>(window.y),
             static_cast<int16_t>(window.width),
             static_cast<int16_t>(3 * panel.border + count * panel.rowHeight + 1),
             kDriveWindowColour, static_cast<uint8_t>(panel.border), "", false);
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  SetTextJustify(kLeftText, kTopText);
  for (int i = 1; i <= count; ++i) window.DrawDrive(i, kDriveWindowColour);

  // The highlight starts on the drive the panel shows; with an empty path or an unlisted drive it
  // starts just past the floppies.
  int chosen = panel.path.length > 0 ? DriveForKey(panel.path.chars[0]) : 0;
  if (chosen == 0) chosen = drives.floppyCount + 1;
  if (count > 0) window.DrawDrive(chosen, kHighlight);

  std::string& keys = KeyString();
  do {
    DiscardWaitingKeys();
    PointerEvent event;
    const bool pointer = ReadKeyPressOrPointer(event);
    // Without this an earlier key left in the string could pass for a new one, or end the loop as
    // Enter or Esc.
    if (pointer) keys.clear();
    // In a do-while loop, continue goes to the condition, so Enter and Esc still close a window
    // without drives.
    if (count == 0) continue;
    int next = chosen;
    if (pointer) {
      // A click on a drive's row takes that drive, as its letter does.
      const int drive = window.DriveAt(event.x, event.y, count);
      if (event.kind != PointerKind::Click || drive == 0) continue;
      next = drive;
      keys.assign(1, kKeyEnter);
    } else if (keys.size() == 2 && keys[0] == kKeyExtended) {
      const auto scan = static_cast<uint8_t>(keys[1]);
      // The highlight stops at both ends of the list and does not wrap round.
      if (scan == kScanUp && chosen > 1) --next;
      if (scan == kScanDown && chosen < count) ++next;
    } else if (int drive = DriveForKey(keys[0])) {
      next = drive;
      keys.assign(1, kKeyEnter);  // a letter chooses at once
    }
    if (next != chosen) {
      // The old row is restored first: its bar overlaps the top line of the row below and would
      // cut into a highlight already drawn there.
      window.DrawDrive(chosen, kDriveWindowColour);
      window.DrawDrive(next, kHighlight);
      chosen = next;
    }
  } while (keys != kPressEnter && keys != kPressEsc);

  if (keys == kPressEnter && count > 0) {
    // The drive alone: that drive's own current directory is kept.
    DosChDir(drives.names[chosen - 1].View());
    ClearPanelList(panel);
    // ReadPanel takes its path from the current directory, so the drive has to be selected before
    // this.
    ReadPanel(panel);
  } else {
    ClearPanelList(panel);
  }
  // After Esc the entries are unchanged, so this brings back the same list where the window stood.
  DrawPanelList(panel);
  keys.assign(1, '\0');
  SetColor(savedColour);
  SetFillStyle(savedFill.pattern, savedFill.color);
  SetTextSettings(savedText);
}
