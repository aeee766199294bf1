// Settings of the shell that the command line sets and other parts of the
// program read and change. The picture scale and the active panel live with
// the panels (panels/view_state.h), which change them too.
#pragma once

#include <cstdint>

struct ShellSettings {
  int16_t videoMode = 2;   // 2 = 640x480, 3 = 800x600, 4 = 1024x768
  int16_t slideDelay = 3;  // seconds per slideshow picture, unchecked
};
ShellSettings& Shell();
