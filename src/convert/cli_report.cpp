// The converter's stderr and its target-name rules.
#include "convert/cli_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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

void Complain(CliReport& report, const std::string& about, const std::string& why) {
  ClearProgress(report);
  std::fprintf(stderr, "velonyx: %s: %s\n", about.c_str(), why.c_str());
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
