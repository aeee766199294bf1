// New files in one host folder, made as fast as the host allows and never
// seen half written: each file's bytes go to a file without a name in the
// folder, which takes its name only once complete and only while nothing has
// that name. A kill at any moment leaves the file whole or absent, and nothing
// else beside it. The folder is opened once for all its files.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct HostFolder {
  std::string path;  // as given
  int fd = -1;       // the open folder
};

// Opens `path` (a folder) for HostCreateFile; false when it cannot be opened.
bool HostOpenFolder(const std::string& path, HostFolder& folder);
void HostCloseFolder(HostFolder& folder);

enum class HostCreate : uint8_t {
  Created,
  Exists,  // something has the name: it is left as it is
  Failed,  // nothing was made
};

// Makes `name` (one component) in the folder holding exactly `bytes`, with
// the mode 0666 less the umask.
HostCreate HostCreateFile(HostFolder& folder, const std::string& name,
                          std::span<const uint8_t> bytes);

// The same in two steps, so that the writing can be done on many threads and
// only the naming, which locks the folder, on one: a file without a name in
// the folder `path` holding `bytes` (a handle; -1 where the host makes no such
// files or the writing failed), then HostLinkFile, which names and closes it.
// A handle that is not to be named is closed with HostDropFile.
int HostUnnamedFile(const std::string& path, std::span<const uint8_t> bytes);
HostCreate HostLinkFile(HostFolder& folder, int file, const std::string& name);
void HostDropFile(int file);
