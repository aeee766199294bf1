// Layout and drawing of the file manager's screen furniture.
#include "ui/main_screen.h"

#include <string>

#include "panels/cursor.h"
#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "ui/window.h"

namespace {

constexpr char kFullBlock = '\xDB';  // code 219
constexpr int kBarHeight = 23;
// One more than kBarHeight: a frame spans 24 rows counting both edges, so its last row lies
// directly above the panels.
constexpr int kInfoFrameAbovePanels = 24;
constexpr size_t kFormatTagWidth = 6;
constexpr std::string_view kBlankFormatTag = "     ";

// Centres only if the caller has set the justification, and leaves `colour` as the drawing colour.
void CentredText(int x, int y, uint8_t colour, std::string_view text) {
  SetColor(colour);
  OutTextXY(x, y, text);
}

int InfoTop() {
  return Panels()[0].y - kInfoFrameAbovePanels;
}

}  // namespace

// clang-format off
// Columns (from 1):  A 1, F 11, B 23, C 35, I 46, X 59; values in 6-8, 17-20,
// 30-32, 41-43, 54-56, 68-70.
const std::string_view kInfoHotLetters =
    "A         F           B           C          I            X           ";
// Drawn over kInfoHotLetters around the same centre, so both strings must keep the same length
// (70) or the hot letters no longer meet their words.
const std::string_view kInfoLabels =
    " ttr:      lash:       right:      olor:      nverse:      PicMode:   ";
// Blocks stand only in the value columns, so values can be replaced without drawing the labels
// again.
const std::string_view kInfoEraseLine =
    "     \xDB\xDB\xDB        \xDB\xDB\xDB\xDB         \xDB\xDB\xDB        \xDB\xDB\xDB"
    "          \xDB\xDB\xDB           \xDB\xDB\xDB";
const std::string_view kKeyBarKeys =
    "F1       F2        F4         F5      F6      F8        F9           F10     ";
// As long as kKeyBarKeys (77 characters), with blanks under each key name, because the two are
// centred separately.
const std::string_view kKeyBarWords =
    "  -About   -ReRead   -Convert   -Copy   -Move   -Delete   -SlideShow    -Exit";
// clang-format on

std::string InfoValueLine() {
  // The blanks add up to 51 and the values to 19 (five of 3 characters, Flash of 4), which gives
  // the 70 of the label strings. A value of another width would move those after it and shift the
  // whole centred line.
  const DisplayOptions& o = Options();
  std::string line(5, ' ');
  line += OnOffLabel(o.attr);
  line += std::string(8, ' ') + FlashLabel(o.flash);
  line += std::string(9, ' ') + OnOffLabel(o.bright);
  line += std::string(8, ' ') + OnOffLabel(o.color);
  line += std::string(10, ' ') + OnOffLabel(o.inverse);
  line += std::string(11, ' ') + PicModeLabel(o.picMode);
  return line;
}

void LayOutPanels() {
  const int maxX = GetMaxX(), maxY = GetMaxY();
  const bool wide = maxX >= kWideScreenMaxX;
  // Both panels share this x on a wide screen; with maxX 1023 it is 511 / 2 = 255. Narrower
  // screens use a different fixed x for each side.
  const auto centred = static_cast<int16_t>((maxX - 512) / 2);
  const auto height = static_cast<int16_t>(maxY - 71);
  std::array<Panel, 2>& panels = Panels();
  SetPanelGeometry(panels[0], 0, kPanelTop, kPanelWidth, height, wide ? centred : int16_t{125},
                   kPanelBorder, kPanelTextColumns);
  SetPanelGeometry(panels[1], static_cast<int16_t>(maxX - kPanelWidth), kPanelTop, kPanelWidth,
                   height, wide ? centred : int16_t{2}, kPanelBorder, kPanelTextColumns);
}

// Only the inactive panel can be covered, and only at scale 1 on a screen that is not wide.
bool PanelCovered(int index) {
  const ViewState& v = View();
  return v.screenSize == 1 && GetMaxX() < kWideScreenMaxX && index != v.activePanel;
}

void RedrawScreen() {
  // Comes first because the frames, bars and lists below take their positions from the panel
  // geometry.
  LayOutPanels();
  std::array<Panel, 2>& panels = Panels();
  for (int i = 0; i < 2; ++i) {
    // A mode change may have made the panel shorter than the cursor's row.
    KeepCursorVisible(panels[i]);
    // The check follows KeepCursorVisible, so a covered panel is still adjusted to its new height.
    if (PanelCovered(i)) continue;
    DrawPanelFrame(panels[i]);
    DrawPanelList(panels[i]);
  }
  ViewState& v = View();
  const Panel& active = panels[v.activePanel];
  v.previewX = v.screenSize == 0 ? active.previewXSmall : active.previewXLarge;
  DrawCursorRow(kCursorColour, active);
  DrawKeyBar();
  // The frame goes before the texts that are written on it.
  DrawInfoFrame();
  DrawInfoPanel(true);
}

void DrawInfoFrame() {
  const std::array<Panel, 2>& panels = Panels();
  DrawWindow(panels[0].x, static_cast<int16_t>(InfoTop()),
             static_cast<int16_t>(panels[1].x + panels[1].width - panels[0].x), kBarHeight,
             kBarColour, 3, "", false);
}

// With `withLabels` false only the values are erased and redrawn, enough after an option changes.
// The frame must already be on the screen.
void DrawInfoPanel(bool withLabels) {
  const DrawingStateGuard saved;
  const int cx = GetMaxX() / 2, iy = InfoTop();
  SetTextJustify(kCenterText, kCenterText);
  // Erasing and rewriting right after the retrace keeps the flicker down.
  WaitForRetrace();
  // The erase line blots out the previous values in the frame's colour.
  CentredText(cx, iy + 12, kBarColour, kInfoEraseLine);
  const std::string values = InfoValueLine();
  // A black shadow one pixel below every text.
  if (withLabels) {
    CentredText(cx, iy + 13, kShadowColour, kInfoHotLetters);
    CentredText(cx, iy + 13, kShadowColour, kInfoLabels);
  }
  // All shadows are drawn before the coloured texts, so that no shadow covers a letter.
  CentredText(cx, iy + 13, kShadowColour, values);
  if (withLabels) {
    CentredText(cx, iy + 12, kHotLetterColour, kInfoHotLetters);
    CentredText(cx, iy + 12, kLabelColour, kInfoLabels);
  }
  CentredText(cx, iy + 12, kValueColour, values);
}

void DrawKeyBar() {
  const DrawingStateGuard saved;
  const std::array<Panel, 2>& panels = Panels();
  const int ky = panels[0].y + panels[0].height + 1, cx = GetMaxX() / 2;
  DrawWindow(panels[0].x, static_cast<int16_t>(ky),
             static_cast<int16_t>(panels[1].x + panels[1].width), kBarHeight, kBarColour, 3, "",
             false);
  SetTextJustify(kCenterText, kCenterText);
  CentredText(cx, ky + 13, kShadowColour, kKeyBarKeys);
  CentredText(cx, ky + 13, kShadowColour, kKeyBarWords);
  CentredText(cx, ky + 12, kHotLetterColour, kKeyBarKeys);
  CentredText(cx, ky + 12, kLabelColour, kKeyBarWords);
}

// Returns the number of the function key whose label is at (x, y), or 0 outside the text or the
// bar. With maxX 639 the text starts at 319 - 308 = 11; x = 200 is column 23, the last F at or
// before it is in column 19, and the answer is 4. The blanks after a label belong to it.
int KeyBarKeyAt(int x, int y) {
  const std::array<Panel, 2>& panels = Panels();
  const int ky = panels[0].y + panels[0].height + 1;
  if (y < ky || y > ky + kBarHeight) return 0;
  const int textLeft = GetMaxX() / 2 - 8 * static_cast<int>(kKeyBarKeys.size()) / 2;
  if (x < textLeft) return 0;
  const size_t column = static_cast<size_t>(x - textLeft) / 8;
  if (column >= kKeyBarKeys.size()) return 0;
  // The label whose key starts at or before the column.
  const size_t start = kKeyBarKeys.rfind('F', column);
  if (start == std::string_view::npos) return 0;
  int number = 0;
  // Reads every digit, so that F10 gives 10 and not 1.
  for (size_t i = start + 1;
       i < kKeyBarKeys.size() && kKeyBarKeys[i] >= '0' && kKeyBarKeys[i] <= '9'; ++i)
    number = number * 10 + (kKeyBarKeys[i] - '0');
  return number;
}

// Clears only the corner that belongs to the current active panel: a tag in the other corner
// stays, so it has to be erased before activePanel changes.
void ShowFormatTag() {
  const DrawingStateGuard saved;
  // Above the inactive panel: the right corner while the left panel is active.
  const bool leftActive = View().activePanel == 0;
  const int x = leftActive ? GetMaxX() : 0;
  SetTextJustify(leftActive ? kRightText : kLeftText, kTopText);
  SetColor(0);
  // Blanks would paint nothing over the old tag, so six full blocks in black wipe it; a longer tag
  // would leave its remainder behind.
  OutTextXY(x, 0, std::string(kFormatTagWidth, kFullBlock));
  SetColor(kFormatTagColour);
  OutTextXY(x, 0, Engine().formatTag);
}

void EraseFormatTag() {
  // The stored tag is blanked too, so a later ShowFormatTag does not bring the old one back.
  Engine().formatTag = kBlankFormatTag;
  ShowFormatTag();
}
