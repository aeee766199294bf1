// Temporary folders mounted as drives for tests that use real files through
// the DOS services: C: always, D: when asked for. C: is also where the
// program is started (the working directory), as the drive table of a real
// start makes it. The folders, the working directory and the host's own
// drive table come back when the drive goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos.h"

struct TempDrive {
  explicit TempDrive(bool withD = false);  // C: current
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  std::filesystem::path base;       // holds the drives' folders
  std::filesystem::path root;       // C:
  std::filesystem::path d;          // D:, when mounted
  std::filesystem::path startedIn;  // the working directory before

  // Writes a host file under C: (sub-folders created as needed).
  std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
  // A folder of named entries in one line, below C: or `under`: each pair is
  // a host name and its content; a name ending in '/' is a folder.
  //   drive.Fill({{"pic.scr", scr}, {"long name.bmp", ""}, {"sub/", ""}});
  void Fill(const std::vector<std::pair<std::string, std::string>>& entries,
            const std::filesystem::path& under = {}) const;

  static void WriteFile(const std::filesystem::path& path, std::string_view bytes);
  static std::string ReadFile(const std::filesystem::path& path);
  static std::string Upper(std::string text);  // ASCII letters only
  // The host name a DOS name reaches, or "" when it reaches no existing entry.
  static std::string HostNameOf(std::string_view dosName);
};

// A test on C: (`c_`) and D: (`d_`), both temporary folders under `base_`.
class TempDriveTest : public ::testing::Test {
 protected:
  TempDrive drive_{true};
  const std::filesystem::path& base_ = drive_.base;
  const std::filesystem::path& c_ = drive_.root;
  const std::filesystem::path& d_ = drive_.d;

  static void Write(const std::filesystem::path& path, std::string_view bytes) {
    TempDrive::WriteFile(path, bytes);
  }
  static std::string Read(const std::filesystem::path& path) { return TempDrive::ReadFile(path); }
  static std::string Upper(std::string text) { return TempDrive::Upper(std::move(text)); }
  static std::string HostNameOf(std::string_view dosName) { return TempDrive::HostNameOf(dosName); }
};
