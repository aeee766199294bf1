/*
 * Splits a URI list into entries and turns a single file URI into a path on this machine.
 * Splitting checks nothing but line ends and comments; scheme, host and escapes are judged when an
 * entry is decoded. Decoding strips scheme and host first, then undoes the escapes byte by byte.
 * The caller passes the host name in, and no state is kept between calls.
 */
#include "platform/file_uri.h"

#include <unistd.h>

#include <climits>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path part after "file:": "//authority/path" or "/path".
bool PathAfterScheme(std::string_view rest, std::string_view hostName, std::string_view& path) {
  if (rest.substr(0, 2) != "//") {
    path = rest;
    return !rest.empty() && rest[0] == '/';
  }
  rest.remove_prefix(2);
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost" && (hostName.empty() || host != hostName)) return false;
  path = rest.substr(slash);
  return true;
}

}  // namespace

bool LocalPathOfFileUri(std::string_view uri, std::string_view hostName, std::string& path) {
  constexpr std::string_view kScheme = "file:";
  if (uri.substr(0, kScheme.size()) != kScheme) return false;
  std::string_view encoded;
  if (!PathAfterScheme(uri.substr(kScheme.size()), hostName, encoded)) return false;
  // Cleared only once scheme and host have passed; a failure further down leaves a partial path,
  // so use it only on true.
  path.clear();
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '?' || c == '#') break;  // no part of a file's path
    if (c == '\0') return false;
    if (c != '%') {
      path += c;
      continue;
    }
    // A cut-off escape such as "%4" at the end gives -1 here, which also keeps the next line from
    // reading past the end.
    const int high = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(encoded[i + 2]) : -1;
    if (low < 0 || (high == 0 && low == 0)) return false;
    path += static_cast<char>(high * 16 + low);
    // With the loop's own step this passes the whole escape, so decoded text is not decoded again:
    // "%2541" becomes "%41".
    i += 2;
  }
  return true;
}

std::vector<std::string_view> UriListEntries(std::string_view list) {
  // The entries are views into the caller's buffer, which must outlive them.
  std::vector<std::string_view> entries;
  while (!list.empty()) {
    const size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    // Without a final LF the rest is consumed whole; npos + 1 would wrap to 0 and the loop would
    // never end.
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    // A raw CR is no part of a URI (it would be escaped): the end of a line
    // written as CR CR LF holds none either.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line[0] != '#') entries.push_back(line);
  }
  return entries;
}

std::string LocalHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte is held back and stays zero, so the name is terminated even if it was cut short.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}
