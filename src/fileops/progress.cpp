/*
 * Draws the progress window shared by the file operations and limits how often it is presented.
 * OpenProgressWindow comes first: it computes the geometry FillProgressBar reads and sets the
 * centring WriteProgressText relies on. The SavedScreen it returns goes to CloseProgressWindow,
 * which restores the screen.
 */
#include "fileops/progress.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/palette.h"

ProgressWindow& Progress() {
  static ProgressWindow window;
  return window;
}

void ComputeProgressWindow(int panelWidth) {
  ProgressWindow& p = Progress();
  const int maxX = GetMaxX();
  // With maxX 639 and a panel width of 200, the window is 237 wide from x 201 and the bar runs
  // from 206 to 433, 5 pixels inside each edge.
  p.windowWidth = static_cast<int16_t>(maxX - 2 * panelWidth - 2);
  p.windowLeft = static_cast<int16_t>((maxX - p.windowWidth) / 2);
  p.barLeft = static_cast<int16_t>(p.windowLeft + 5);
  p.barWidth = static_cast<int16_t>(p.windowWidth - 10);
}

void FillProgressBar(uint8_t colour) {
  const ProgressWindow& p = Progress();
  SetFillStyle(kSolidFill, colour);
  Bar(p.barLeft, kBarTop, p.barLeft + p.barWidth, kBarBottom);
}

void WriteProgressText(std::string_view text) {
  OutTextXY(GetMaxX() / 2, kProgressTextY, text);
}

SavedScreen OpenProgressWindow(const Panel& active, std::string_view title) {
  ComputeProgressWindow(active.width);
  const ProgressWindow& p = Progress();
  // The saved rectangle is the one finally drawn, after any widening for the title.
  const int width = WindowWidth(p.windowWidth, title, true);
  // Must precede DrawWindow, or closing would put the window itself back.
  SavedScreen saved =
      SaveScreenRect(p.windowLeft, kProgressTop, p.windowLeft + width, kProgressBottom);
  DrawWindow(p.windowLeft, kProgressTop, p.windowWidth, kProgressHeight, kProgressWindowColour,
             static_cast<uint8_t>(active.border), title, true);
  SetTextJustify(kCenterText, kTopText);
  SetColor(kProgressTextColour);
  return saved;
}

namespace {

constexpr uint64_t kFrameMs = 16;

uint64_t& LastPresentMs() {
  static uint64_t lastMs = 0;
  return lastMs;
}

}  // namespace

bool ProgressPresentDue() {
  return MonotonicMs() - LastPresentMs() >= kFrameMs;
}

void PresentProgress() {
  const uint64_t now = MonotonicMs();
  if (now - LastPresentMs() < kFrameMs) return;
  // Stamped before the retrace wait, so that wait counts towards the next 16 ms.
  LastPresentMs() = now;
  WaitForRetrace();
}

void CloseProgressWindow(SavedScreen& saved) {
  RestoreScreenRect(saved);
}

