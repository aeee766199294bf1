// What the DOS services learn about one host entry: its attribute byte, its
// 32-bit size, whether two paths reach the same entry, and its kind.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos_entry_stat.h"

namespace dos {

// Sizes are 32-bit: a file of 4 GiB or more reports 0xFFFFFFFF.
constexpr uint32_t kSizeTooLarge = 0xFFFFFFFF;
uint32_t DosSizeOf(off_t hostSize);

// Attribute byte of an entry in a directory; `size` gets its 32-bit size.
// False when the entry is gone. Everything on a read-only mount is read-only.
// `path` is relative to the directory `dirFd` (AT_FDCWD for a full path).
// `user` is the effective user id, asked once by a caller that examines many.
// `seen`, when given, is what a lookup just found there, so that the host is
// not asked again.
bool EntryAttributes(int dirFd, const std::string& path, std::string_view hostName, uid_t user,
                     uint8_t& attr, uint32_t& size, const EntryStat* seen = nullptr);

// True when both paths exist (links followed) and are one host entry.
bool SameHostEntry(const std::string& a, const std::string& b);
bool IsDirectory(const std::string& host);           // links followed
bool IsEnterableDirectory(const std::string& host);  // a directory the user may enter

}  // namespace dos
