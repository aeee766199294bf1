// Every test program runs with a settings folder of its own, so that the real
// program the tests start never reads or writes the settings of the user
// running them, and no test sees what an earlier one left behind.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct IsolatedSettings {
  std::string folder;
  IsolatedSettings() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velonyx-config-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~IsolatedSettings() {
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
  }
};

const IsolatedSettings isolated;

}  // namespace
