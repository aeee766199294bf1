// The settings file: "key=value" lines under a first line naming the format.
// Every key must be there once with a value in its range, else the whole
// file is set aside, so a half-edited file never gives a half-applied state.
#include "shell/remembered.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "panels/view_state.h"
#include "picture/options.h"
#include "platform/host_env.h"
#include "platform/host_files.h"
#include "shell/settings.h"

namespace {

constexpr std::string_view kHeader = "# velonyx settings 1";
constexpr size_t kMaxFileBytes = 64 * 1024;  // anything larger is no settings file of ours
constexpr std::string_view kFileName = "settings";

struct State {
  std::string file;
  std::array<std::string, 2> folders;
  // The file was there but could not be used: it is left for the user to
  // mend or remove, not replaced.
  bool setAside = false;
};

State& Settings() {
  static State state;
  return state;
}

// One numeric setting: its key, its range, and where it lives.
struct NumberSetting {
  std::string_view key;
  int low, high;
  int (*get)();
  void (*set)(int);
};

// clang-format off
const std::array<NumberSetting, 9> kNumbers = {{
    {"attr",       0, 1, [] { return int{Options().attr}; },    [](int v) { Options().attr = static_cast<uint8_t>(v); }},
    {"flash",      0, 2, [] { return int{Options().flash}; },   [](int v) { Options().flash = static_cast<uint8_t>(v); }},
    {"bright",     0, 1, [] { return int{Options().bright}; },  [](int v) { Options().bright = static_cast<uint8_t>(v); }},
    {"color",      0, 1, [] { return int{Options().color}; },   [](int v) { Options().color = static_cast<uint8_t>(v); }},
    {"inverse",    0, 1, [] { return int{Options().inverse}; }, [](int v) { Options().inverse = static_cast<uint8_t>(v); }},
    {"picmode",    0, 1, [] { return int{Options().picMode}; }, [](int v) { Options().picMode = static_cast<uint8_t>(v); }},
    // The picture scale as the /s switch gives it, 1..4.
    {"scale",      1, 4, [] { return View().screenSize + 1; },  [](int v) { View().screenSize = static_cast<uint8_t>(v - 1); }},
    // The video mode as the /v switch gives it, 1..3.
    {"video",      1, 3, [] { return Shell().videoMode - 1; },  [](int v) { Shell().videoMode = static_cast<int16_t>(v + 1); }},
    {"slidedelay", -32768, 32767, [] { return int{Shell().slideDelay}; }, [](int v) { Shell().slideDelay = static_cast<int16_t>(v); }},
}};
// clang-format on
constexpr std::array<std::string_view, 2> kFolderKeys = {"left", "right"};

bool ParseNumber(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end;
}

// A folder is an absolute host path without control characters (a newline
// would end its line).
bool ValidFolder(std::string_view path) {
  if (path.empty()) return true;
  if (path[0] != '/') return false;
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

void Complain(const std::string& why) {
  std::fprintf(stderr, "velonyx: %s\n", why.c_str());
}

}  // namespace

void SetSettingsFile(const std::string& path) {
  Settings().file = path;
}

std::string DefaultSettingsFile() {
  const std::string folder = SettingsFolderPath();
  return folder.empty() ? "" : folder + "/" + std::string(kFileName);
}

std::array<std::string, 2>& RememberedFolders() {
  return Settings().folders;
}

std::string SettingsText() {
  std::string text(kHeader);
  text += '\n';
  for (const NumberSetting& n : kNumbers)
    text += std::string(n.key) + "=" + std::to_string(n.get()) + "\n";
  for (size_t i = 0; i < kFolderKeys.size(); ++i)
    if (ValidFolder(Settings().folders[i]))
      text += std::string(kFolderKeys[i]) + "=" + Settings().folders[i] + "\n";
  return text;
}

bool ApplySettingsText(const std::string& text) {
  std::string_view rest(text);
  const size_t firstEnd = rest.find('\n');
  if (rest.substr(0, firstEnd) != kHeader) return false;
  rest.remove_prefix(firstEnd == std::string_view::npos ? rest.size() : firstEnd + 1);
  std::map<std::string_view, std::string_view> values;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    if (!values.emplace(line.substr(0, equals), line.substr(equals + 1)).second) return false;
  }
  std::array<int, kNumbers.size()> numbers{};
  for (size_t i = 0; i < kNumbers.size(); ++i) {
    const auto found = values.find(kNumbers[i].key);
    if (found == values.end() || !ParseNumber(found->second, numbers[i]) ||
        numbers[i] < kNumbers[i].low || numbers[i] > kNumbers[i].high)
      return false;
    values.erase(found);
  }
  std::array<std::string, 2> folders;
  for (size_t i = 0; i < kFolderKeys.size(); ++i) {
    const auto found = values.find(kFolderKeys[i]);
    if (found == values.end()) continue;  // a folder may be left out
    if (!ValidFolder(found->second)) return false;
    folders[i] = std::string(found->second);
    values.erase(found);
  }
  if (!values.empty()) return false;  // a key of no setting
  for (size_t i = 0; i < kNumbers.size(); ++i) kNumbers[i].set(numbers[i]);
  Settings().folders = folders;
  return true;
}

void LoadSettings() {
  State& s = Settings();
  s.folders = {};
  s.setAside = false;
  if (s.file.empty()) return;
  std::vector<uint8_t> bytes(kMaxFileBytes + 1);
  size_t count = 0;
  uint64_t size = 0;
  HostFileId id;
  const HostRead read = HostReadFile(s.file, bytes, count, size, id);
  if (read == HostRead::Missing) return;
  s.setAside = true;
  if (read != HostRead::Read) {
    Complain("cannot read the settings file " + s.file + "; using the defaults");
    return;
  }
  if (size > kMaxFileBytes ||
      !ApplySettingsText(std::string(bytes.begin(), bytes.begin() + static_cast<long>(count)))) {
    Complain("the settings file " + s.file + " is not valid; using the defaults");
    return;
  }
  s.setAside = false;
}

void SaveSettings() {
  State& s = Settings();
  if (s.file.empty() || s.setAside) return;
  const size_t slash = s.file.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeSettingsFolder(s.file.substr(0, slash))) {
    Complain("cannot make the folder for the settings file " + s.file);
    return;
  }
  const std::string text = SettingsText();
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (HostReplaceFile(s.file, bytes, true, HostFileId{}) != HostWrite::Written)
    Complain("cannot write the settings file " + s.file);
}
