// The drives the panels can show, found once at start-up, and the small
// window inside a panel that chooses one of them.
#pragma once

#include <array>
#include <cstdint>

#include "panels/panel.h"

constexpr size_t kMaxDrives = 26;
constexpr uint8_t kDriveWindowColour = 34;

struct DriveList {
  std::array<FixedText<2>, kMaxDrives> names{};  // "A:", "C:", ... numbered from 1 as names[0]
  uint8_t floppyCount = 0;
  uint8_t otherDriveCount = 0;
  int Count() const { return floppyCount + otherDriveCount; }
};
DriveList& Drives();

// Floppies from the equipment byte, then every drive from C: to Z: that can
// be selected, in letter order; StartDirectory is current again afterwards.
void BuildDriveList();
// The drive window in `panel`: Up, Down or a drive letter choose, Enter takes
// the highlighted drive (the panel is read from that drive's own current
// directory), Esc leaves the panel as it was. KeyString holds a single code 0
// afterwards, so that the Esc that closed the window does not end the
// program. The cursor bar is not drawn.
void ChooseDrive(Panel& panel);
