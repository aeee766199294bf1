// Real temporary folders mounted as drives C: and D: on a headless 640x480
// screen, with files of known content and digests of whole folders, for the
// file operation tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "panels/panel.h"

namespace fs = std::filesystem;

// Name (relative to the folder) and SHA-256 of every file below a folder;
// symbolic links are listed as "link" and not followed.
using Digests = std::map<std::string, std::string>;
Digests DigestsOf(const fs::path& folder);

// `size` bytes that differ from file to file with `seed`.
std::string Content(size_t size, unsigned seed);

class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a host file below the base folder (sub-folders made as needed).
  fs::path Make(const fs::path& path, size_t size, unsigned seed = 1) const;
  static std::string Read(const fs::path& path);
  // Hidden host files below the base folder: the temporary files of the safe
  // write (the tests make no hidden files of their own).
  size_t TemporaryFiles() const;

  fs::path base_, c_, d_;
};

// Both panels on the screen (the x1 preview), each showing a folder read
// through the DOS services; the left one active, its folder current.
class PanelsTest : public FileOpsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  Panel& Left();
  Panel& Right();
  // Reads `panel` from `dosPath`, then makes the left panel's folder current again.
  void Show(Panel& panel, const std::string& dosPath);
  // Reads both panels again from their folders (after a test made files).
  void ReadBoth();
  // Selects the listed files of these names; fails the test for a missing one.
  static void Select(Panel& panel, const std::vector<std::string>& names);
  static std::vector<std::string> Listed(const Panel& panel);
  static std::vector<std::string> Selected(const Panel& panel);
  static void PutCursorOn(Panel& panel, const std::string& name);
  // Checks the counts against the flags, as every operation must keep them.
  static void ExpectConsistent(const Panel& panel);
};
