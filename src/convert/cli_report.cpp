// The converter's stderr and its target-name rules.
#include "convert/cli_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "formats/formats.h"

void ClearProgress(CliReport& report) {
  if (report.progressWidth == 0) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(report.progressWidth), "");
  report.progressWidth = 0;
}

void ShowProgress(CliReport& report, size_t done, size_t total) {
  char line[64];
  const int length = std::snprintf(line, sizeof line, "velonyx: converting %zu/%zu", done, total);
  std::fprintf(stderr, "\r%s", line);
  std::fflush(stderr);
  report.progressWidth = static_cast<size_t>(std::max(length, 0));
}

namespace {

// Control characters of a name written as escapes, so that every complaint
// stays one line: a newline as \n, a tab as \t, any other as \xNN.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7F) {
      line += static_cast<char>(c);
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      line += escape;
    }
  }
  return line;
}

}  // namespace

void Complain(CliReport& report, const std::string& about, const std::string& why) {
  ClearProgress(report);
  std::fprintf(stderr, "velonyx: %s: %s\n", OneLine(about).c_str(), OneLine(why).c_str());
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string ExtensionLike(const std::filesystem::path& source, std::string extension) {
  const std::string ext = source.extension().string();
  const bool hasLetter =
      std::any_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isalpha(c); });
  const bool upper = hasLetter && std::none_of(ext.begin(), ext.end(),
                                               [](unsigned char c) { return std::islower(c); });
  if (upper)
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension;
}

std::string RefusalFor(const char* refusal, const std::string& name, uint64_t size) {
  if (size >= UINT32_MAX) return "not a picture (4 GiB or more)";
  if (MayBePicture(std::filesystem::path(name).filename().string(), static_cast<uint32_t>(size)))
    return refusal;
  return "not a picture (" + std::to_string(size) + " bytes is not the size of a picture)";
}

std::string NotAFileComplaint(const std::filesystem::path& target) {
  std::error_code error;
  return std::filesystem::is_directory(target, error) ? "is a directory" : "is not a regular file";
}
