// Temporary folders mounted as drives C: and D: for the DOS service tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"

class DosDrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "velonyx-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    c_ = base_ / "c";
    d_ = base_ / "d";
    std::filesystem::create_directories(c_);
    std::filesystem::create_directories(d_);
    DosSetDrives({{'C', c_}, {'D', d_}}, 'C');
  }

  void TearDown() override {
    // Give back every permission a test took away, then remove everything.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(
             base_, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(base_, error);
    DosInitDrives();
  }

  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The host name a DOS name reaches, or "" when it reaches nothing.
  static std::string HostNameOf(std::string_view dosName) {
    uint8_t attr = 0;
    std::filesystem::path host;
    if (DosGetAttr(dosName, attr) != kDosOk || !DosToHostPath(dosName, host)) return "";
    return host.filename().string();
  }

  std::filesystem::path base_, c_, d_;
};
