// Real temporary folders mounted as drives C: and D: on a headless 640x480
// screen, with files of known content and digests of whole folders, for the
// file operation tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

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
