#include "platform/host_copy.h"

#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The answers by which the kernel says a way does not apply to these two
// files, rather than that the copy went wrong.
bool NotForThesePair(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF;
}

ssize_t Transfer(HostCopyWay way, int in, int out, size_t count) {
  if (way == HostCopyWay::FileRange) return copy_file_range(in, nullptr, out, nullptr, count, 0);
  return sendfile(out, in, nullptr, count);
}

}  // namespace

HostCopy HostCopyBytes(int in, int out, size_t want, HostCopyWay& way, size_t& copied,
                       int& error) {
  copied = 0;
  error = 0;
  while (copied < want && way != HostCopyWay::None) {
    const ssize_t moved = Transfer(way, in, out, want - copied);
    if (moved > 0) {
      copied += static_cast<size_t>(moved);
      continue;
    }
    if (moved == 0) return HostCopy::Copied;
    if (errno == EINTR) continue;
    // What moved is reported first; the next call meets the error afresh.
    if (copied > 0) return HostCopy::Copied;
    if (NotForThesePair(errno)) {
      way = way == HostCopyWay::FileRange ? HostCopyWay::Send : HostCopyWay::None;
      continue;
    }
    error = errno;
    return HostCopy::Failed;
  }
  return copied == 0 && way == HostCopyWay::None ? HostCopy::Unsupported : HostCopy::Copied;
}
