#include "support/temp_drive.h"

#include <cstdlib>
#include <fstream>

#include "platform/dos.h"

TempDrive::TempDrive() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velonyx-XXXXXX").string();
  root = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  DosSetDrives({{'C', root}}, 'C');
}

TempDrive::~TempDrive() {
  std::error_code error;
  std::filesystem::remove_all(root, error);
}

std::filesystem::path TempDrive::Write(const std::string& relative,
                                       const std::vector<uint8_t>& bytes) const {
  std::filesystem::path path = root / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}
