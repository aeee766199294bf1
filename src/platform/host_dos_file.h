// A host file named by its path, opened read-only as a file of the DOS layer:
// for readers that take their file on loan, when the caller names its files
// by host path, whose names may hold characters (\ and :) no DOS path can.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/host_files.h"

// Opens the regular file at `path` (never waiting on a pipe or device) into
// `file`, with its size in `size` and, when asked, its identity in `id`.
// Anything but Read leaves `file` closed.
HostRead DosOpenHostPath(const std::string& path, DosFile& file, uint64_t& size,
                         HostFileId* id = nullptr);
