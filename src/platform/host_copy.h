// Copying bytes from one open host file to another inside the kernel, without
// passing them through the program's memory.
#pragma once

#include <cstddef>
#include <cstdint>

// How the kernel copies between one pair of files: the file-to-file copy,
// else the older in-kernel send, else not at all (the caller goes through a
// buffer of its own). A pair starts with the first and steps down when the
// kernel says at the first transfer that a way does not apply to these files
// (two file systems, a file system without it, a kernel without it).
enum class HostCopyWay : uint8_t { FileRange, Send, None };

enum class HostCopy : uint8_t {
  Copied,       // `copied` bytes moved (0: the source ends here)
  Unsupported,  // nothing moved; `way` is now None
  Failed,       // `error` holds errno; `copied` bytes moved before it
};

// Moves up to `want` bytes from the file offset of `in` to that of `out`,
// both advanced, in as few transfers as the kernel allows. Stops early only
// at the end of the source or at an error, which a transfer that moved bytes
// leaves to the next call. A way that does not apply is stepped down from at
// once; the file offsets stay where the bytes moved so far put them.
HostCopy HostCopyBytes(int in, int out, size_t want, HostCopyWay& way, size_t& copied,
                       int& error);
