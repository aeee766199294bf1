// A temporary folder mounted as drive C: and made current, for tests that use
// real files through the DOS services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TempDrive {
  std::filesystem::path root;
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // Writes a host file under the root (sub-folders created as needed).
  std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
};
