// A folder of named pictures and other files on a temporary drive C:, both
// panels reading it (or the right one a sub-folder) on a headless 640x480
// screen with the picture engine running, for the conversion tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "panels/panel.h"
#include "sample_pictures.h"
#include "support/temp_drive.h"

namespace fs = std::filesystem;

// Host name -> bytes.
using Folder = std::map<std::string, Bytes>;

class ConvertTest : public ::testing::Test {
 public:
  // Counts the calls of the preview the conversion is handed.
  static void CountPreview();
  static int previews;

 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh empty drive C: in place of the last one.
  void NewDrive();
  // Writes the files into the root, reads both panels of it (the right one of
  // `rightFolder` below the root when given) and lays them out as the file
  // manager does, left panel active.
  void MakeFolder(const Folder& files, const std::string& rightFolder = "");
  // Selects these entries of the left panel.
  void Select(const std::vector<std::string>& names);
  // The entries of a panel that are selected, in list order.
  static std::vector<std::string> Selected(const Panel& panel);
  // The content of a host file under the root; empty when there is none.
  Bytes Read(const std::string& name) const;
  bool Exists(const std::string& name) const { return fs::exists(drive->root / name); }
  // Files the safe write left behind (hidden temporaries).
  size_t Temporaries() const;

  Panel& left() { return Panels()[0]; }
  Panel& right() { return Panels()[1]; }

  std::unique_ptr<TempDrive> drive;
};

// Spectrum colour number (ink or paper 0..7, plus 8 for bright) of the test
// card's pixel, straight from the SCR bytes.
int CardColour(const Bytes& scr, int x, int y);
// Index into the picture's own colour numbering (bright 8, red 4, green 2, blue 1).
int CardColourIndex(const Bytes& scr, int x, int y);
