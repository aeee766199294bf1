#include "fileops/progress.h"

#include "platform/graphics.h"

ProgressWindow& Progress() {
  static ProgressWindow window;
  return window;
}

void ComputeProgressWindow(int panelWidth) {
  ProgressWindow& p = Progress();
  const int maxX = GetMaxX();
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
