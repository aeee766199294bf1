// The data blocks of a tape, as TAP and TZX both carry them: a flag byte, the
// payload and a checksum. A 19-byte block with flag 0 is a header naming what
// follows; a 6914-byte block with flag 0xFF holds a screen, with or without a
// header before it and wherever it loads.
#pragma once

#include <span>
#include <string>

#include "containers/containers.h"

struct TapeScan {
  ContainerScreens screens;
  std::string headerName;  // of the header just before, empty when the last block was none
  bool afterHeader = false;
};

// Takes the next data block of the tape (flag, payload, checksum). A wrong
// checksum is no reason to drop a screen: real tapes with one exist.
void TakeTapeBlock(TapeScan& scan, std::span<const uint8_t> block);
