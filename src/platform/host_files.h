// Whole files by host path, for the converter's PNG and GIF outputs, which
// name host files on the command line and need none of the DOS layer's 8.3
// names: a file read in one open, and a file written through a safe replace
// (platform/safe_replace.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/safe_replace.h"

enum class HostRead : uint8_t { Read, Missing, Directory, NotRegular, Failed };

// Opens the regular file at `path` for reading (never waiting on a pipe or
// device): `fd`, its size and identity when Read; nothing open otherwise.
// After Failed (here and in HostReadFile) errno says why.
HostRead HostOpenRead(const std::string& path, int& fd, uint64_t& size, HostFileId& id);

// Opens the file (never waiting on a pipe or device), takes its size and
// identity, reads up to into.size() bytes and closes it. `count` says how
// many bytes arrived, `size` the whole file's size.
HostRead HostReadFile(const std::string& path, std::span<uint8_t> into, size_t& count,
                      uint64_t& size, HostFileId& id);

enum class HostWrite : uint8_t {
  Written,
  Exists,      // the target exists and may not be replaced
  Directory,   // the target is a directory (or other non-file)
  SameAsRead,  // the target is the file the bytes were made from
  LinkRefused,  // a link planted where the target goes (the protected-symlinks rule)
  Failed,      // anything else; the target is as it was
};

// Writes `bytes` as the whole file `path` through the safe replace
// (platform/safe_replace.h). An existing target is replaced only when
// `replaceExisting`, and never when it is the file `notSameAs`; a replaced
// target keeps its mode bits (made writable for the owner), and a link to it
// stays a link.
HostWrite HostReplaceFile(const std::string& path, std::span<const uint8_t> bytes,
                          bool replaceExisting, const HostFileId& notSameAs);

// What `folder` holds under `name` ignoring ASCII case, asked of the host
// variant by variant instead of reading the folder (a folder may hold a
// million entries): `exact` when the name itself is there, else `other`, a
// name differing from it only in case, or empty. False, asking nothing, when
// the name has more than `maxLetters` letters (2^letters variants).
bool HostNameIgnoringCase(const std::string& folder, std::string_view name, size_t maxLetters,
                          bool& exact, std::string& other);
