// DOS-layer files opened by host path.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_dos_file.h"

HostRead DosOpenHostPath(const std::string& path, DosFile& file, uint64_t& size) {
  if (file.handle >= 0) DosDiscard(file);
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
  if (result != HostRead::Read) {
    close(fd);
    return result;
  }
  file = DosFile{};
  file.handle = fd;
  file.sizeAtOpen = st.st_size;
  size = static_cast<uint64_t>(st.st_size);
  return HostRead::Read;
}
