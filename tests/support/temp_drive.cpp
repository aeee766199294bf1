/*
 * Builds a throwaway folder tree on the host, mounts it as DOS drives and moves the process into
 * C:; the destructor takes this down again. The working directory belongs to the whole process, so
 * two such objects with overlapping lives would disturb each other. The writing helpers use host
 * paths directly, while HostNameOf goes through the DOS services and so depends on the drives
 * mounted at the time.
 */
#include "support/temp_drive.h"

#include <cstdlib>
#include <fstream>

#include "platform/dos.h"

TempDrive::TempDrive(bool withD) {
  // mkdtemp replaces the six X's in place, so the pattern is a writable string that afterwards
  // holds the real folder's name.
  std::string pattern = (std::filesystem::temp_directory_path() / "velonyx-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
  base = pattern;
  root = base / "c";
  std::filesystem::create_directories(root);
  std::vector<DosDrive> drives = {{'C', root}};
  if (withD) {
    d = base / "d";
    std::filesystem::create_directories(d);
    drives.push_back({'D', d});
  }
  DosSetDrives(drives, 'C');
  std::error_code error;
  startedIn = std::filesystem::current_path(error);
  std::filesystem::current_path(root, error);
}

TempDrive::~TempDrive() {
  std::error_code error;
  // Leave the folder first, since some hosts refuse to remove a working directory.
  std::filesystem::current_path(startedIn, error);
  // Give back every permission a test took away, then remove everything.
  for (auto it = std::filesystem::recursive_directory_iterator(
           base, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Done before the iterator moves on, so that a closed folder is open again by the time it is
    // entered.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
  }
  std::filesystem::remove_all(base, error);
  DosInitDrives();
}

std::filesystem::path TempDrive::Write(const std::string& relative,
                                       const std::vector<uint8_t>& bytes) const {
  std::filesystem::path path = root / relative;
  std::filesystem::create_directories(path.parent_path());
  WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return path;
}

void TempDrive::Fill(const std::vector<std::pair<std::string, std::string>>& entries,
                     const std::filesystem::path& under) const {
  const std::filesystem::path folder = under.empty() ? root : under;
  for (const auto& [name, content] : entries) {
    std::filesystem::path path = folder / name;
    if (!name.empty() && name.back() == '/') {
      std::filesystem::create_directories(path);
    } else {
      std::filesystem::create_directories(path.parent_path());
      WriteFile(path, content);
    }
  }
}

void TempDrive::WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDrive::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, just as an empty file does.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TempDrive::Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string TempDrive::HostNameOf(std::string_view dosName) {
  uint8_t attr = 0;
  std::filesystem::path host;
  // Only the success of the attribute lookup matters here; the value in attr is not used.
  if (DosGetAttr(dosName, attr) != kDosOk || !DosToHostPath(dosName, host)) return "";
  return host.filename().string();
}
