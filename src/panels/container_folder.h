// A tape, snapshot or disk image opened in a panel as a read-only folder:
// "..", then one entry per screen in file order. The screens are read once,
// when the container is opened, and held in memory, so the entries stay what
// they were when listed even if the file changes behind the program's back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "containers/containers.h"
#include "panels/panel.h"

struct ContainerFolder {
  std::string folder;         // the panel's path of the folder holding the container
  std::string name;           // the container's entry name in that folder
  ContainerKind kind = ContainerKind::None;
  ContainerScreens screens;
  std::vector<std::string> hostNames;  // the file name each screen is taken out as
};

inline bool InContainer(const Panel& panel) {
  return panel.container != nullptr;
}

// The full DOS path of `name` in the panel path `folder` (a root keeps its
// one backslash).
std::string PathInFolder(std::string_view folder, std::string_view name);

// The folder a panel's files are in: its path, or for a container the folder
// holding it. This folder is the current directory while the panel is active.
std::string_view PanelFolder(const Panel& panel);

// Enter on a file of the active panel: when the entry under the cursor is a
// container holding at least one screen, the panel lists its screens (cursor
// on ".."); false, changing nothing, otherwise. Draws nothing.
bool OpenContainer(Panel& panel);
// Back to the folder holding the container, cursor on the container. Draws nothing.
void CloseContainer(Panel& panel);
// Reads the container again (F2): the cursor stays on the entry of the same
// name where there still is one; a container gone or without screens closes.
void RereadContainer(Panel& panel);

// The screen behind entry `number` of a container panel, or null (".." and
// panels that list no container).
const ContainerScreen* EntryScreen(const Panel& panel, uint16_t number);
// The host name entry `number`'s screen is taken out as ("" for none).
std::string EntryHostName(const Panel& panel, uint16_t number);

// Loads and shows the picture of entry `number`: a container's screen as an
// SCR, any other entry by its file name.
bool LoadEntryPicture(int16_t x, int16_t y, const Panel& panel, uint16_t number, uint8_t scale);

// The host path a panel shows: its folder, and inside a container the
// container file's host path (for the window title). Empty when the folder
// reaches no host folder.
std::filesystem::path PanelHostPath(const Panel& panel);
