// Directory identity from statx, which also gives the birth and modification times.
#include "platform/dos/dos_dir_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_status.h"

namespace dos {

uint16_t DirectoryIdentity(const std::string& path, DirId& id, timespec& mtime) {
  struct statx st;
  if (statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT,
            STATX_TYPE | STATX_INO | STATX_BTIME | STATX_MTIME, &st) != 0) {
    // ENOENT would otherwise become kDosFileNotFound; for a directory, a missing entry or a plain
    // file partway along the path both mean a bad path.
    return errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : StatusFromErrno(errno);
  }
  if (!S_ISDIR(st.stx_mode)) return kDosPathNotFound;
  id = DirId{};
  id.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
  id.ino = st.stx_ino;
  mtime.tv_sec = st.stx_mtime.tv_sec;
  mtime.tv_nsec = st.stx_mtime.tv_nsec;
  // The mask tells whether the file system supplied a birth time. Without one the zeros set above
  // stay, so repeated lookups of one directory still compare equal.
  if ((st.stx_mask & STATX_BTIME) != 0) {
    id.birthSec = st.stx_btime.tv_sec;
    id.birthNsec = st.stx_btime.tv_nsec;
  }
  return kDosOk;
}

}  // namespace dos
