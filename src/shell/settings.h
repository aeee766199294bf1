// Settings of the shell that the command line sets and other parts of the
// program read and change, and the key press being handled.
#pragma once

#include <cstdint>
#include <string>

struct ShellSettings {
  int16_t videoMode = 2;    // 2 = 640x480, 3 = 800x600, 4 = 1024x768
  uint8_t screenSize = 1;   // picture scale minus one, 0..3
  int16_t slideDelay = 3;   // seconds per slideshow picture, unchecked
  uint8_t activePanel = 0;  // 0 left, 1 right
};
ShellSettings& Shell();

// The codes of one key press, at most kKeyStringCapacity of them.
constexpr size_t kKeyStringCapacity = 20;
std::string& KeyString();

// Waits for one key code, then appends every code already waiting; codes past
// the capacity are read and dropped.
void ReadKeyPress();
// Reads and drops every key code that is waiting.
void DiscardWaitingKeys();
