// Host files by path: one open for a read, a safe replace for a write.
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

HostFileId IdOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(wrote));
  }
  return true;
}

}  // namespace

HostRead HostReadFile(const std::string& path, std::span<uint8_t> into, size_t& count,
                      uint64_t& size, HostFileId& id) {
  count = 0;
  size = 0;
  // O_NONBLOCK: a named pipe opens at once and is then refused as no file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? HostRead::Missing : HostRead::Failed;
  struct stat st;
  HostRead result = HostRead::Read;
  if (fstat(fd, &st) != 0)
    result = HostRead::Failed;
  else if (S_ISDIR(st.st_mode))
    result = HostRead::Directory;
  else if (!S_ISREG(st.st_mode))
    result = HostRead::NotRegular;
  if (result == HostRead::Read) {
    size = static_cast<uint64_t>(st.st_size);
    id = IdOf(st);
    while (count < into.size()) {
      const ssize_t got = read(fd, into.data() + count, into.size() - count);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) result = HostRead::Failed;
      if (got <= 0) break;
      count += static_cast<size_t>(got);
    }
  }
  close(fd);
  return result;
}

HostWrite HostReplaceFile(const std::string& path, std::span<const uint8_t> bytes,
                          bool replaceExisting, const HostFileId& notSameAs) {
  ReplaceRequest request;
  request.mayReplace = replaceExisting;
  request.notSameAs = &notSameAs;
  PendingReplace pending;
  int fd = -1;
  ReplaceResult result = BeginReplace(path, request, pending, fd);
  if (result == ReplaceResult::kOk) {
    if (WriteAll(fd, bytes)) {
      result = CompleteReplace(pending, fd);
    } else {
      AbandonReplace(pending, fd);
      result = ReplaceResult::kFailed;
    }
  }
  switch (result) {
    case ReplaceResult::kOk:
      return HostWrite::Written;
    case ReplaceResult::kExists:
      return HostWrite::Exists;
    case ReplaceResult::kNotFile:
      return HostWrite::Directory;
    case ReplaceResult::kSameFile:
      return HostWrite::SameAsRead;
    case ReplaceResult::kLinkRefused:
      return HostWrite::LinkRefused;
    case ReplaceResult::kFailed:
      break;
  }
  return HostWrite::Failed;
}
