// Copying one file for the copy and move commands, and erasing one file for
// the move and delete commands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Files are copied in blocks of this many bytes (not 65536) through one buffer
// obtained for the one file; the progress bar grows by one segment per block.
constexpr size_t kCopyBlockBytes = 65535;
constexpr size_t kCopySourcePathCapacity = 255;

// The full DOS path of the file being copied. The copy command sets it before
// each file, because the overwrite prompt hands its writer only the target.
std::string& CopySourcePath();
void SetCopySourcePath(std::string_view path);

// Copies the file named by CopySourcePath to `target` (a full DOS path),
// drawing the progress bar. The target is written to a temporary file beside it
// that replaces it only when the whole file was written, so a failure leaves
// an existing target as it was. A target that is the same host file as the
// source is refused without writing anything. True on success.
bool CopyOneFile(std::string_view target);

// Clears read-only, hidden and system (attributes become archive only) and
// erases the file; true when the erase succeeded.
bool EraseFile(std::string_view path);
