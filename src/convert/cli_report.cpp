// The converter's stderr and its target-name rules.
#include "convert/cli_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "formats/formats.h"

// Formats what the converter says on stderr and holds the wording and naming rules for sources and
// targets. The progress line stays open without a newline, and progressWidth remembers how much of
// it to blank; 0 means none is showing. A complaint therefore clears it first, then prints its two
// parts through OneLine, so a file name cannot break the line or send control codes. The functions
// that return a complaint use an empty string for "nothing to complain about".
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
  // snprintf returns a negative number on failure, which would turn into a huge width as size_t.
  report.progressWidth = static_cast<size_t>(std::max(length, 0));
}

namespace {

// The length of the UTF-8 sequence at `at` that a terminal shows as one
// printable character; 0 for a byte that starts none (a byte that is not
// UTF-8, or a C1 control, U+0080 to U+009F, which some terminals obey).
size_t PrintableUtf8(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // Leads below 0xC2 are continuation bytes, ASCII or overlong two-byte forms. The size test must
  // come before the loop, which reads up to length - 1 bytes further.
  if (lead < 0xC2 || lead > 0xF4 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // C1 controls, overlong forms, surrogates and code points past U+10FFFF.
  const unsigned char second = byte(at + 1);
  if (lead == 0xC2 && second < 0xA0) return 0;
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90)) return 0;
  // ED A0 80 would be the surrogate U+D800 and F4 90 80 80 would be U+110000, so the second byte
  // alone settles both.
  if ((lead == 0xED && second >= 0xA0) || (lead == 0xF4 && second >= 0x90)) return 0;
  return length;
}

}  // namespace

std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      line += static_cast<char>(c);
    } else if (const size_t length = c >= 0x80 ? PrintableUtf8(text, i) : 0; length > 0) {
      line.append(text, i, length);
      // The loop's own ++i steps over the last byte: for C3 A9 at i = 0, i becomes 1 here and 2 on
      // the next round.
      i += length - 1;
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else {
      // Room for the backslash, x, two hex digits and the terminating null: byte 0x1B becomes
      // \x1B.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      line += escape;
    }
  }
  return line;
}

void Complain(CliReport& report, const std::string& about, const std::string& why) {
  ClearProgress(report);
  std::fprintf(stderr, "velonyx: %s: %s\n", OneLine(about).c_str(), OneLine(why).c_str());
}

std::string WithHostReason(const std::string& what, int error) {
  if (error == 0) return what;
  return what + " (" + std::generic_category().message(error) + ")";
}

std::string ReadComplaint(HostRead result, int error) {
  switch (result) {
    case HostRead::Read: return {};
    case HostRead::Missing: return "no such file";
    case HostRead::Directory: return "is a directory";
    case HostRead::NotRegular: return "cannot be read";
    case HostRead::Failed: break;
  }
  // Only Failed gets here, the one result whose errno is worth adding.
  return WithHostReason("cannot be read", error);
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string ExtensionLike(const std::filesystem::path& source, std::string extension) {
  const std::string ext = source.extension().string();
  // An extension without letters, such as ".3" or none, has no lower-case letter either; without
  // this test it would count as upper case. So "A.SCR" turns ".png" into ".PNG", while "A.Scr" and
  // "A.3" leave it alone.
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
  // Must precede the cast below, which would cut a larger size down to its low 32 bits.
  if (size >= UINT32_MAX) return "not a picture (4 GiB or more)";
  // When the name and size could be a picture's, the size is not to blame and the kind's own
  // refusal is given.
  if (MayBePicture(std::filesystem::path(name).filename().string(), static_cast<uint32_t>(size)))
    return refusal;
  return "not a picture (" + std::to_string(size) + " bytes is not the size of a picture)";
}

std::string NotAFileComplaint(const std::filesystem::path& target) {
  // The error_code overload does not throw; a failed query counts as no directory.
  std::error_code error;
  return std::filesystem::is_directory(target, error) ? "is a directory" : "is not a regular file";
}

std::string StandingComplaint(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  std::error_code error;
  // status follows links, so a link to a missing file looks like nothing at all; symlink_status
  // below looks at the link itself and tells the two apart.
  const fs::file_status standing = fs::status(target, error);
  if (fs::is_regular_file(standing)) return {};
  if (!fs::exists(standing) && fs::is_symlink(fs::symlink_status(target, error)))
    return kDanglingLinkRefusal;
  // A name where nothing stands gives no complaint, just as a regular file does.
  return fs::exists(standing) ? NotAFileComplaint(target) : std::string();
}
