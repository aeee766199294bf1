// The slideshow and its countdown.
#include "shell/slideshow.h"

#include "formats/formats.h"
#include "panels/container_folder.h"
#include "panels/cursor.h"
#include "panels/panel.h"
#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "shell/preview.h"
#include "shell/settings.h"
#include "shell/title.h"
#include "ui/main_screen.h"

namespace {

constexpr int kTimerLabelWidth = 64;  // "Timer = ", 8 characters

// The countdown's left edge: half a character further left for each digit of
// the delay beyond the first, so that a longer number stays under the panel.
int CountdownLeft(int16_t panelX, int16_t delay) {
  int tx = panelX + kCountdownOffset;
  if (delay > 9) tx -= 4;
  if (delay > 99) tx -= 4;
  if (delay > 999) tx -= 4;
  return tx < 0 ? 0 : tx;
}

// The /w screen: one panel down the left edge, taller than the file manager's
// as there is no information panel and no key bar.
constexpr int16_t kFolderPanelTop = 13;
constexpr int16_t kFolderPanelWidth = 110;
constexpr uint8_t kExitHintColour = 7;

enum class Screen { FileManager, FolderOnly };

// The title for the entry under the cursor. A screen of a tape, snapshot or
// disk image has no file of its own: the title names the container and the
// screen, as the file manager's does, never a file of that name beside it.
void TitleEntry(const Panel& panel) {
  if (panel.container)
    ShowFileManagerTitle(panel);
  else
    ShowPictureTitle(EntryName(panel, panel.cursor));
}

// Milliseconds from `t` to the next change of the clock's seconds.
uint32_t MsToNextSecond(const TimeOfDay& t) {
  return (100u - t.hundredths) * 10u;
}

void ShowSlides(Panel& panel, Screen screen) {
  const uint8_t colour = GetColor();
  const FillSettings fill = GetFillSettings();
  SetColor(kCountdownColour);
  SetFillStyle(kSolidFill, 0);
  const ViewState& view = View();
  DiscardWaitingKeys();
  while (!KeyPressed()) {
    // The last entry is left to the preview below, shown without a countdown.
    if (panel.cursor >= panel.count) break;
    const uint8_t picMode = Options().picMode;
    if (LoadEntryPicture(view.previewX, -1, panel, panel.cursor,
                         static_cast<uint8_t>(view.screenSize + 1))) {
      // The XPC/XPV reader sets PicMode from the file's extension.
      if (Options().picMode != picMode && screen == Screen::FileManager) DrawInfoPanel(false);
      ShowFormatTag();
      TitleEntry(panel);
      SlideTimer(panel.x);
    }
    if (!KeyPressed()) CursorDown(panel);
  }
  DiscardWaitingKeys();  // the key that stopped the show does nothing else
  const uint8_t picMode = Options().picMode;
  Preview();
  // The /w screen has no title of its own after the show: it names the file
  // the closing preview shows (F9 returns to the file manager's title).
  if (screen == Screen::FolderOnly && panel.count > 0 && !panel.Entry(panel.cursor).isDirectory)
    TitleEntry(panel);
  if (Options().picMode != picMode && screen == Screen::FolderOnly) {
    // The preview updated an information panel this screen does not have,
    // which lands in the top strip: clear the strip and show the tag again.
    SetFillStyle(kSolidFill, 0);
    Bar(0, 0, GetMaxX(), 8);
    ShowFormatTag();
  }
  SetColor(colour);
  SetFillStyle(fill.pattern, fill.color);
}

}  // namespace

void SlideTimer(int16_t panelX) {
  const int16_t delay = Shell().slideDelay;
  const int tx = CountdownLeft(panelX, delay);
  uint16_t counted = 0;
  uint8_t lastSeconds = GetTimeOfDay().seconds;
  Bar(tx, 0, tx + kCountdownWidth, 8);
  OutTextXY(tx, 0, "Timer = " + NumberToText(delay));
  // A second counts whenever the clock's seconds change, so the first one may
  // be short. Between changes the loop sleeps until the next change is due or
  // a key arrives: waiting costs no CPU.
  while (static_cast<int32_t>(counted) < delay && !KeyPressed()) {
    const TimeOfDay now = GetTimeOfDay();
    if (now.seconds == lastSeconds) {
      WaitForKeyFor(MsToNextSecond(now));
      continue;
    }
    lastSeconds = now.seconds;
    ++counted;
    Bar(tx + kTimerLabelWidth, 0, tx + kCountdownWidth, 8);
    OutTextXY(tx + kTimerLabelWidth, 0, NumberToText(delay - counted));
  }
  Bar(tx, 0, tx + kCountdownWidth, 8);
}

void RunSlideshow(Panel& panel) {
  ShowSlides(panel, Screen::FileManager);
}

void RunFolderSlideshow() {
  ViewState& view = View();
  view.activePanel = 0;
  Panel& panel = Panels()[0];
  InitPanel(panel);
  ReadPanel(panel);
  const int maxX = GetMaxX(), maxY = GetMaxY();
  const int16_t previewXLarge =
      static_cast<int16_t>(maxX < kWideScreenMaxX ? 125 : (maxX - 512) / 2);
  SetPanelGeometry(panel, 0, kFolderPanelTop, kFolderPanelWidth, static_cast<int16_t>(maxY - 25),
                   previewXLarge, kPanelBorder, kPanelTextColumns);
  DrawPanelFrame(panel);
  DrawPanelList(panel);
  SetColor(kExitHintColour);
  OutTextXY(panel.x, panel.y + panel.height + 4, "Any key - exit");
  // Pictures at x1 or x2 only.
  if (view.screenSize > 1) view.screenSize = 1;
  view.previewX = view.screenSize == 0 ? panel.previewXSmall : panel.previewXLarge;
  ShowSlides(panel, Screen::FolderOnly);
  // An empty folder (a root with nothing in it) counts as shown to its end too.
  const bool ranToEnd = panel.cursor >= panel.count;
  FreePanel(panel);
  if (ranToEnd) {
    ReadKey();  // the last picture stays until a key
    DiscardWaitingKeys();
  }
}
