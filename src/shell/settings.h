// Settings of the shell that the command line sets and other parts of the
// program read and change.
#pragma once

#include <cstdint>

struct ShellSettings {
  int16_t videoMode = 2;    // 2 = 640x480, 3 = 800x600, 4 = 1024x768
  uint8_t screenSize = 1;   // picture scale minus one, 0..3
  int16_t slideDelay = 3;   // seconds per slideshow picture, unchecked
  uint8_t activePanel = 0;  // 0 left, 1 right
};
ShellSettings& Shell();
