// Host errors mapped onto DOS statuses: missing entries, bad paths, full
// disks and absent media each have their code; everything else is refused
// access, as DOS answers a call it will not do.
#include "platform/dos/dos_errno_status.h"

#include <cerrno>

#include "platform/dos/dos_status.h"

namespace dos {

uint16_t StatusFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EBADF:
      return kDosInvalidHandle;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return kDosDriveNotReady;
    case EIO:
      return writing ? kDosDiskWriteError : kDosDiskReadError;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return kDosDiskWriteError;
    default:  // EACCES, EPERM, EROFS, EISDIR, EEXIST, ENOTEMPTY, EBUSY, ...
      return kDosAccessDenied;
  }
}

}  // namespace dos
