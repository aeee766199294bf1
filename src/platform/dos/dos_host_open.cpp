// DOS-layer files opened by host path.
#include "platform/host_dos_file.h"

// Drops any file already open, then opens the host path and hands descriptor and size to the
// DosFile; on failure `id` is left untouched.
HostRead DosOpenHostPath(const std::string& path, DosFile& file, uint64_t& size,
                         HostFileId* id) {
  if (DosFileOpen(file)) DosDiscard(file);
  int fd = -1;
  HostFileId opened;
  const HostRead result = HostOpenRead(path, fd, size, opened);
  if (result != HostRead::Read) return result;
  if (id != nullptr) *id = opened;
  file = DosFile{};
  file.handle = fd;
  file.sizeAtOpen = static_cast<int64_t>(size);
  return result;
}
