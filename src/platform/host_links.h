// Whether a write may follow a symbolic link that stands where its target
// goes. The kernel's protected-symlinks rule guards only links the kernel
// follows itself; a program that resolves a link on its own must apply the
// same rule, or a link another user planted in a shared folder (/tmp) would
// lead the write into any file the running user may write.
#pragma once

#include <string>

// True when `path` is no link, or a link the kernel would follow there: one
// owned by the running user or by the folder's owner, or one in a folder that
// is not both sticky and world-writable.
bool HostLinkMayBeFollowed(const std::string& path);
