// Helpers for the panel tests: folders of named files on a temporary drive,
// panels read from them or filled in memory, and the names a panel lists.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panels/panel.h"
#include "platform/dos.h"
#include "support/temp_drive.h"

// A file of `size` zero bytes under the drive's root.
inline void WriteSized(const TempDrive& drive, const std::string& relative, size_t size) {
  drive.Write(relative, std::vector<uint8_t>(size, 0));
}

inline std::vector<std::string> ListedNames(const Panel& panel) {
  std::vector<std::string> names;
  for (uint16_t i = 1; i <= panel.count; ++i) names.push_back(EntryName(panel, i));
  return names;
}

// Makes the DOS path `dosPath` current and reads a fresh panel of it.
inline void ReadFolder(Panel& panel, const std::string& dosPath) {
  ASSERT_EQ(DosChDir(dosPath), kDosOk) << dosPath;
  InitPanel(panel);
  ReadPanel(panel);
}

// A panel held in memory: `dirs` directories (".." first when `parent`), then
// `files` files, named so that they are already in panel order.
inline void FillPanel(Panel& panel, uint16_t dirs, uint16_t files, bool parent = true) {
  if (!panel.entries) panel.entries = std::make_unique<PanelEntry[]>(kPanelCapacity);
  panel.count = panel.dirCount = panel.fileCount = panel.selectedCount = panel.markedCount = 0;
  panel.cursor = panel.topIndex = 1;
  auto add = [&](const std::string& name, bool directory) {
    PanelEntry& e = panel.Entry(++panel.count);
    e = PanelEntry{};
    e.name.Assign(name);
    e.isDirectory = directory ? 1 : 0;
  };
  for (uint16_t i = 0; i < dirs; ++i) {
    add(parent && i == 0 ? std::string(kParentName) : "DIR" + std::to_string(1000 + i), true);
    ++panel.dirCount;
  }
  for (uint16_t i = 0; i < files; ++i) {
    add("F" + std::to_string(1000 + i) + ".SCR", false);
    ++panel.fileCount;
  }
}
