// The slideshow: walks a panel from its cursor to the end, showing every entry
// that loads as a picture for SlideDelay seconds with a countdown in the top
// strip; any key stops it.
#pragma once

#include <cstdint>

struct Panel;

// Colours and places of the countdown.
constexpr uint8_t kCountdownColour = 75;  // a light blue-green
constexpr int kCountdownOffset = 16;      // from the panel's left edge
constexpr int kCountdownWidth = 112;      // the black strip cleared under the text

// Shows "Timer = " and the seconds left at the top of the screen, near the
// panel's left edge `panelX`, and waits SlideDelay seconds or until a key code
// is waiting. Expects the drawing colour kCountdownColour and a solid black
// fill, which RunSlideshow sets.
void SlideTimer(int16_t panelX);

// F9: the show on the active panel from its cursor to the end; the file
// manager's information panel follows PicMode. Ends with the preview of the
// entry under the cursor, where F9 again continues.
void RunSlideshow(Panel& panel);

// /w: a single panel of the current directory down the left edge and the show
// on it; when it ran to the end, the last picture stays until a key.
void RunFolderSlideshow();
