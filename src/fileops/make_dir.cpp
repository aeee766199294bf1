#include "fileops/make_dir.h"

#include <algorithm>
#include <cctype>

#include "fileops/copy_move.h"
#include "panels/panel_draw.h"
#include "platform/cp437.h"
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

// The letters of the code page the line editor shows beyond ASCII (accented
// Latin, the Greek letters and sharp s); its other codes are symbols.
bool IsCodePageLetter(uint8_t code) {
  return (code >= 0x80 && code <= 0x9A) || code == 0x9F || (code >= 0xA0 && code <= 0xA5) ||
         (code >= 0xE0 && code <= 0xEB) || code == 0xED || code == 0xEE;
}

bool IsShortNameCharacter(uint8_t c) {
  return std::isalnum(c) ||
         std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A name of the 8.3 shape (1-8 characters, optionally a dot and 1-3 more)
// whose characters are those of an 8.3 name or code-page letters.
bool FitsShortShape(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 ||
      (dot != std::string_view::npos && extension.empty()))
    return false;
  for (std::string_view part : {base, extension})
    for (char c : part) {
      const auto code = static_cast<uint8_t>(c);
      if (!IsShortNameCharacter(code) && !IsCodePageLetter(code)) return false;
    }
  return true;
}

// Makes the directory; false when the host refused. A name holding code-page
// letters is made under those letters in UTF-8 (so "\x9aBER" is "Über" on
// the host) and is listed under its generated 8.3 name, returned in `listed`.
bool CreateDirectory(const std::string& name, std::string& listed) {
  listed = name;
  const bool plain = std::none_of(name.begin(), name.end(),
                                  [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
  if (plain) return DosMkDir(name) == kDosOk;
  if (!FitsShortShape(name)) return false;
  std::string host;
  for (char c : name) {
    const char32_t point = kCp437ToUnicode[static_cast<uint8_t>(c)];
    if (point < 0x80) {
      host += static_cast<char>(point);
    } else if (point < 0x800) {
      host += static_cast<char>(0xC0 | point >> 6);
      host += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      host += static_cast<char>(0xE0 | point >> 12);
      host += static_cast<char>(0x80 | (point >> 6 & 0x3F));
      host += static_cast<char>(0x80 | (point & 0x3F));
    }
  }
  return DosMkDirHostName(host, listed) == kDosOk && !listed.empty();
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

  std::string listed;
  if (!IsBareName(name) || !CreateDirectory(name, listed)) {
    ShowError(static_cast<int16_t>(y), "Error creating directory!");
    return;
  }
  RefreshEntry(listed, panel);
  SortPanel(panel);
  PlaceCursorOnName(panel, listed, CursorRule::kRecentre);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
  if (panel.path.View() == other.path.View()) {
    RefreshEntry(listed, other);
    SortPanel(other);
    PlaceCursorOnName(other, otherName, CursorRule::kKeepCursorVisible);
    if (OtherPanelOnScreen()) DrawPanelList(other);
  }
  SetColor(oldColour);
}
