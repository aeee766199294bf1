// Opening host files for the file calls: only regular files, never blocking,
// never creating through a link, and never creating over an entry that the
// name lookup did not see.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_sequence.h"

namespace dos {

// Names DOS cannot create: wildcards and control characters.
bool IsCreatableName(std::string_view name);

// Opens an existing host file that must be regular; a directory or any other
// kind of entry is refused before it is opened. `seen`, when given, is what a
// lookup just found at `host`, so that the kind is not asked again; `opened`
// receives the open file's own status.
uint16_t OpenRegular(const std::string& host, int flags, int& fd, const EntryStat* seen = nullptr,
                     struct stat* opened = nullptr);
// Creates a new regular file; kDosAccessDenied when an entry of that name
// exists, so nothing unseen is ever truncated.
uint16_t CreateNew(const std::string& host, int& fd);

// Resolves a name for writing: an existing entry or a new, creatable name.
uint16_t ResolveForWrite(std::string_view name, ResolvedPath& target,
                         FolderCheck check = FolderCheck::kNow);

}  // namespace dos
