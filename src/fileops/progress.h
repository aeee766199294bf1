// The progress window of the batch file operations (copy, move, delete and the
// conversions): its geometry, recomputed from the active panel's width at the
// start of each operation, and the bar it stands over.
#pragma once

#include <cstdint>
#include <string_view>

#include "panels/panel.h"
#include "platform/graphics.h"
#include "ui/window.h"

struct ProgressWindow {
  int16_t windowWidth = 0;
  int16_t windowLeft = 0;
  int16_t barLeft = 0;
  int16_t barWidth = 0;
};

// The window covers y 13 to 47, the bar y 27 to 42; the line of text is
// centred on MaxX div 2 with its top at y 31.
constexpr int kProgressTop = 13;
constexpr int kProgressHeight = 34;
constexpr int kProgressBottom = kProgressTop + kProgressHeight;
constexpr int kBarTop = 27;
constexpr int kBarBottom = 42;
constexpr int kProgressTextY = 31;
constexpr uint8_t kBarColour = 25;
constexpr uint8_t kBarDoneColour = 10;
constexpr uint8_t kProgressTextColour = 1;
constexpr uint8_t kProgressWindowColour = 25;

// The geometry shared by the operations.
ProgressWindow& Progress();
// Recomputes it for a panel `panelWidth` pixels wide on the current screen.
void ComputeProgressWindow(int panelWidth);

// Fills the whole bar in `colour` with the current fill pattern kept solid.
void FillProgressBar(uint8_t colour);
// Writes `text` over the bar in the current colour and justification.
void WriteProgressText(std::string_view text);

// Opens the window over the top of the space between the panels, titled
// `title`, with the screen under it saved; text is then centred, colour 1.
SavedScreen OpenProgressWindow(const Panel& active, std::string_view title);
// Lets the window show the progress drawn so far and take its events (a close
// from outside), at most about 60 times a second: a long copy or conversion has
// no key wait of its own where the screen would be presented.
void PresentProgress();
// Whether PresentProgress would present now.
bool ProgressPresentDue();
// Puts the screen under the window back.
void CloseProgressWindow(SavedScreen& saved);

