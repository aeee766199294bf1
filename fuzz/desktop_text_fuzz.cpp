// Fuzzes the texts the desktop side takes from outside: the settings file
// (a text that is applied must come back the same from what it set), the
// thumbnailer's file:// URIs (a path never holds a NUL), a dropped
// text/uri-list (entries are whole lines, each path a full one), and host names made
// fit for the window title (always valid UTF-8 without control characters).
#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/cli_thumbnail.h"
#include "fuzz_support.h"
#include "platform/file_uri.h"
#include "shell/remembered.h"
#include "shell/title.h"

namespace {

// Valid UTF-8 and no C0 control character or DEL.
bool CleanUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || i + length > text.size()) return false;
    if (length == 1 && (lead < 0x20 || lead == 0x7F)) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (ApplySettingsText(text)) {
    const std::string written = SettingsText();
    FUZZ_REQUIRE(ApplySettingsText(written));
    FUZZ_REQUIRE(SettingsText() == written);
  }
  std::string path;
  if (ThumbnailInputPath(text, path))
    FUZZ_REQUIRE(!path.empty() && path.find('\0') == std::string::npos);
  for (const std::string_view uri : UriListEntries(text)) {
    FUZZ_REQUIRE(!uri.empty() && uri[0] != '#' && uri.back() != '\r');
    FUZZ_REQUIRE(uri.find('\n') == std::string_view::npos);
    if (LocalPathOfFileUri(uri, "host", path))
      FUZZ_REQUIRE(path[0] == '/' && path.find('\0') == std::string::npos);
  }
  FUZZ_REQUIRE(CleanUtf8(DisplayableName(text)));
  return 0;
}
