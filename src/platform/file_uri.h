// file:// URIs as desktop programs hand them over: file managers name a file
// for a thumbnail by one, and a drop on the window brings a text/uri-list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The host path of a file URI: "file:///p", "file://localhost/p",
// "file://HOST/p" where HOST is `hostName` (this machine's name, compared
// whole), or "file:/p". Percent escapes are decoded; a '?' or '#' ends the
// path. False for another scheme or host, a broken escape, or a NUL byte
// (which would make the path name another file than the URI).
bool LocalPathOfFileUri(std::string_view uri, std::string_view hostName, std::string& path);

// The URIs of a text/uri-list: one a line (CR LF, or LF alone), without the
// comment lines ('#' first) and empty lines.
std::vector<std::string_view> UriListEntries(std::string_view list);

// This machine's name, as file URIs of its files may carry it; "" when
// unknown.
std::string LocalHostName();
