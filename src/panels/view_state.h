// What the file manager's screen shows around the panels: which panel has the
// keyboard, the picture scale and where the preview stands. The panels, the
// screen layout, the slideshow and the viewer share this one record.
#pragma once

#include <cstdint>

struct ViewState {
  uint8_t activePanel = 0;  // 0 left, 1 right
  uint8_t screenSize = 1;   // picture scale minus one: 0..3 (the file manager uses 0 and 1)
  int16_t previewX = 0;     // left x of the previewed picture
};
ViewState& View();
