// File calls over host files: open, create, read, write, seek, size, close,
// erase and attributes. Only regular files are ever opened (dos_open.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos.h"
#include "platform/dos/dos_errno_status.h"
#include "platform/dos/dos_host_entry.h"
#include "platform/dos/dos_name_table.h"
#include "platform/dos/dos_open.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_read_ahead.h"
#include "platform/dos/dos_replace.h"
#include "platform/dos/dos_sequence.h"
#include "platform/dos/dos_state.h"
#include "platform/host_copy.h"

using namespace dos;

// Carries out DOS file calls on host descriptors and answers with DOS status codes. A name is
// resolved to a host entry first, and the DosFile then holds either a descriptor or, for a file
// taken from read-ahead, its bytes in memory; read, seek, size and close branch on which it is. A
// failed write stays recorded in the DosFile and refuses later ones. Close finishes a pending
// replacement where discard abandons it. Creating or erasing an entry tells the name table, so
// that its record follows the host.
uint16_t DosOpenRead(DosFile& file, std::string_view name) {
  if (DosFileOpen(file)) DosDiscard(file);
  if (TakeReadAhead(name, file)) return kDosOk;
  ResolvedPath source;
  if (uint16_t status = ResolveEntry(name, source); status != kDosOk) return status;
  if (!source.found) return kDosFileNotFound;
  int fd = -1;
  struct stat opened;
  if (uint16_t status = OpenRegular(source.host, O_RDONLY, fd, &source.seen, &opened);
      status != kDosOk)
    return status;
  file = DosFile{};
  file.handle = fd;
  // DosFileSize answers from this without asking the host, so the size stays as it was at the open
  // even if the file grows.
  file.sizeAtOpen = opened.st_size;
  KeepLookup(name, source);  // a call sequence may ask for its host name next
  return kDosOk;
}

uint16_t DosCreate(DosFile& file, std::string_view name) {
  if (DosFileOpen(file)) DosDiscard(file);
  ResolvedPath target;
  if (uint16_t status = ResolveForWrite(name, target); status != kDosOk) return status;
  int fd = -1;
  if (target.found) {
    // Read-write comes first so that the new file can also be read back. Any failure leads to the
    // write-only try, whose status is the one returned.
    uint16_t status = OpenRegular(target.host, O_RDWR | O_TRUNC, fd, &target.seen);
    if (status != kDosOk)
      status = OpenRegular(target.host, O_WRONLY | O_TRUNC, fd, &target.seen);  // write-only
    if (status != kDosOk) return status;
  } else {
    if (uint16_t status = CreateNew(target.host, fd); status != kDosOk) return status;
    // Also takes over the directory's new modification time; otherwise the next unknown name in a
    // listed folder would see a change and read it all again.
    NoteAdded(target.parent.path, target.entry.host);
  }
  file = DosFile{};
  file.handle = fd;
  return kDosOk;
}

namespace {

// A read of a file held in memory (DosReadAhead): what read() would give.
size_t ReadHeld(DosFile& file, std::span<uint8_t> into) {
  const std::vector<uint8_t>& bytes = *file.held;
  // DosSeek accepts offsets past the end, where the subtraction would wrap to a huge count. With
  // 100 bytes held, heldAt 90 leaves 10 and heldAt 120 leaves 0.
  const size_t left = file.heldAt < bytes.size() ? bytes.size() - file.heldAt : 0;
  const size_t count = std::min(left, into.size());
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(file.heldAt), count, into.begin());
  file.heldAt += count;
  return count;
}

}  // namespace

// Reads on until the buffer is full or the file ends, so a short count with kDosOk means the end.
// After a host error `count` still tells what had arrived.
uint16_t DosRead(DosFile& file, std::span<uint8_t> buffer, size_t& count) {
  count = 0;
  if (!DosFileOpen(file)) return kDosFileNotOpen;
  long& failAfter = GetState().injectedReadFailure;
  // The allowance runs across calls and files; negative means off. At 10, a 16-byte read delivers
  // 10 bytes and then fails, while a 10-byte read succeeds and leaves 0, which fails the next
  // non-empty read.
  const bool limited = failAfter >= 0 && buffer.size() > static_cast<size_t>(failAfter);
  const size_t wanted = limited ? static_cast<size_t>(failAfter) : buffer.size();
  if (file.held != nullptr) count = ReadHeld(file, buffer.first(wanted));
  while (file.held == nullptr && count < wanted) {
    ssize_t got = read(file.handle, buffer.data() + count, wanted - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return StatusFromErrno(errno, false);
    if (got == 0) break;
    count += static_cast<size_t>(got);
  }
  if (failAfter >= 0) {
    failAfter -= static_cast<long>(count);
    // A file that ends before the limit raises no fault and leaves the rest of the allowance for
    // later reads.
    if (limited && count == wanted) {
      failAfter = -1;
      return kDosReadFault;
    }
  }
  return kDosOk;
}

uint16_t DosWrite(DosFile& file, std::span<const uint8_t> buffer, size_t& count) {
  count = 0;
  if (file.held != nullptr) return StatusFromErrno(EBADF, true);  // opened read-only
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.writeFailed) return kDosDiskWriteError;
  size_t allowed = buffer.size();
  // With failAfter at 100, a 150-byte write puts 100 bytes on the host, then reports a disk write
  // error with `count` at 100.
  if (file.failAfter >= 0) allowed = std::min(allowed, static_cast<size_t>(file.failAfter));
  while (count < allowed) {
    ssize_t put = write(file.handle, buffer.data() + count, allowed - count);
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing would repeat forever, so it counts as a failure; it sets no
    // errno, hence the fixed status.
    if (put <= 0) {
      file.writeFailed = true;
      return put < 0 ? StatusFromErrno(errno, true) : kDosDiskWriteError;
    }
    count += static_cast<size_t>(put);
  }
  if (file.failAfter >= 0) file.failAfter -= static_cast<long>(count);
  if (file.written >= 0) file.written += static_cast<int64_t>(count);
  if (count < buffer.size()) {
    file.writeFailed = true;
    return kDosDiskWriteError;
  }
  return kDosOk;
}

uint16_t DosCopyBlock(DosFile& from, DosFile& to, size_t want, std::span<uint8_t> buffer,
                      size_t& got, size_t& put) {
  got = put = 0;
  if (!DosFileOpen(from) || to.handle < 0) return kDosFileNotOpen;
  if (to.writeFailed) return kDosDiskWriteError;
  // The test hooks act on DosRead and DosWrite.
  const bool hooked = to.failAfter >= 0 || GetState().injectedReadFailure >= 0;
  bool confirmEnd = false;
  // A held file has no descriptor to copy from, so it goes through the buffer.
  if (!hooked && from.held == nullptr && to.hostCopy != HostCopyWay::None) {
    int error = 0;
    switch (HostCopyBytes(from.handle, to.handle, want, to.hostCopy, got, error)) {
      case HostCopy::Failed:
        to.writeFailed = true;
        put = got;
        return StatusFromErrno(error, true);
      case HostCopy::Unsupported:
        break;
      case HostCopy::Copied:
        // Nothing at the very start may also be a file whose size the host
        // does not know (some kernel files report none): a read tells.
        confirmEnd = got == 0;
        if (!confirmEnd) {
          put = got;
          if (to.written >= 0) to.written += static_cast<int64_t>(got);
          return kDosOk;
        }
        break;
    }
  }
  // The buffer bounds the block here: with `want` at 65536 and a 4096-byte buffer, one call moves
  // at most 4096 bytes and the caller must come back for the rest.
  if (buffer.size() > want) buffer = buffer.first(want);
  if (uint16_t status = DosRead(from, buffer, got); status != kDosOk) return status;
  if (got == 0) return kDosOk;
  // The host copy reported nothing, yet the read found bytes: later blocks go straight to the
  // buffer.
  if (confirmEnd) to.hostCopy = HostCopyWay::None;
  return DosWrite(to, buffer.first(got), put);
}

uint16_t DosSeek(DosFile& file, uint32_t offset) {
  if (file.held != nullptr) {
    file.heldAt = offset;
    return kDosOk;
  }
  if (file.handle < 0) return kDosFileNotOpen;
  if (lseek(file.handle, static_cast<off_t>(offset), SEEK_SET) < 0) return StatusFromErrno(errno);
  file.written = -1;  // what it holds is no longer counted
  return kDosOk;
}

void DosReserveSpace(DosFile& file, uint32_t size) {
  if (file.handle < 0 || size == 0) return;
  // Keeping the size means that reserved blocks never show as file content if fewer bytes get
  // written. The result is ignored because the reservation is only a help: writes work without it.
  fallocate(file.handle, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
}

uint16_t DosFileSize(DosFile& file, uint32_t& size) {
  size = 0;
  if (!DosFileOpen(file)) return kDosFileNotOpen;
  if (file.sizeAtOpen >= 0) {
    size = DosSizeOf(static_cast<off_t>(file.sizeAtOpen));
    return kDosOk;
  }
  struct stat st;
  if (fstat(file.handle, &st) != 0) return StatusFromErrno(errno);
  size = DosSizeOf(st.st_size);
  return kDosOk;
}

uint16_t DosClose(DosFile& file) {
  if (file.held != nullptr) {
    file = DosFile{};
    return kDosOk;
  }
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.replacing) return FinishReplace(file);
  int closed = close(file.handle);
  // Saved before the reset below, which may change errno. The descriptor is forgotten even when
  // close fails, since its number may soon belong to another file.
  int closeError = errno;
  file = DosFile{};
  return closed == 0 ? kDosOk : StatusFromErrno(closeError, true);
}

void DosDiscard(DosFile& file) {
  if (file.replacing) {
    AbandonReplace(file);
    return;
  }
  if (file.handle >= 0) close(file.handle);
  file = DosFile{};
}

namespace {

DosEntryState EntryStateOf(const struct stat& st) {
  DosEntryState state;
  state.id = HostFileIdIn(st);
  state.size = st.st_size;
  // Widened before multiplying, so the product is computed in 64 bits: 2 s and 5 ns give
  // 2000000005.
  state.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return state;
}

}  // namespace

uint16_t DosGetEntryState(std::string_view name, DosEntryState& state) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  if (!target.found) return kDosFileNotFound;
  struct stat st;
  // A link is described itself, not its target, just as DosErase looks at it when comparing with
  // `onlyIf`.
  if (lstat(target.host.c_str(), &st) != 0) return StatusFromErrno(errno, true);
  state = EntryStateOf(st);
  return kDosOk;
}

uint16_t DosErase(std::string_view name, bool evenReadOnly, const DosEntryState* onlyIf) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntryToChange(name, target); status != kDosOk) return status;
  if (!target.found) return kDosFileNotFound;
  struct stat st;
  if (lstat(target.host.c_str(), &st) != 0) return StatusFromErrno(errno, true);
  if (S_ISDIR(st.st_mode)) return kDosAccessDenied;
  if (onlyIf != nullptr && EntryStateOf(st) != *onlyIf) return kDosAccessDenied;
  // DOS refuses to erase a read-only file; the caller clears the attribute
  // first, or asks for the erase of one whose attribute it could clear.
  const bool mayClear = evenReadOnly && (st.st_uid == geteuid() || geteuid() == 0);
  // The host's unlink asks for write permission on the directory, not on the file, so read-only
  // files need this test. Links skip it, as only the link goes.
  if (S_ISREG(st.st_mode) && !mayClear && access(target.host.c_str(), W_OK) != 0)
    return kDosAccessDenied;
  if (unlink(target.host.c_str()) != 0) return StatusFromErrno(errno, true);
  NoteRemoved(target.parent.path, target.entry.host);
  return kDosOk;
}

uint16_t DosSetAttr(std::string_view name, uint8_t attr) {
  ResolvedPath target;
  if (uint16_t status = ResolveEntryToChange(name, target); status != kDosOk) return status;
  if (!target.found) return kDosFileNotFound;
  // A link has no attributes of its own to set, and the file it leads to is
  // never changed through it.
  struct stat st;
  if (lstat(target.host.c_str(), &st) != 0) return StatusFromErrno(errno, true);
  if (S_ISLNK(st.st_mode)) return kDosOk;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return kDosAccessDenied;
  mode_t mode = st.st_mode & 07777;
  // Only the read-only bit of `attr` has an effect. Setting it turns 0664 into 0444; clearing it
  // gives 0644, as write permission returns to the owner alone.
  mode = (attr & kAttrReadOnly) != 0 ? mode & ~0222 : mode | S_IWUSR;
  if (fchmodat(AT_FDCWD, target.host.c_str(), mode, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == EOPNOTSUPP ? kDosOk : StatusFromErrno(errno, true);  // made a link meanwhile
  return kDosOk;
}

uint16_t DosGetAttr(std::string_view name, uint8_t& attr) {
  attr = 0;
  ResolvedPath target;
  if (uint16_t status = ResolveEntry(name, target); status != kDosOk) return status;
  if (!target.found) {
    // Nothing learnt that the lookup did not know: a missing target's answer
    // passes on to the create that follows in a call sequence.
    KeepLookup(name, target);
    return kDosFileNotFound;
  }
  uint32_t size = 0;
  // `size` is only there because the call requires it. A broken link still counts as found and
  // reports the system attribute.
  if (!EntryAttributes(AT_FDCWD, target.host, target.entry.host, geteuid(), attr, size,
                       &target.seen))
    return kDosFileNotFound;
  return kDosOk;
}

// True only when the file can really be opened for reading, so an entry that exists but refuses
// the open gives false.
bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  ResolvedPath target;
  if (ResolveEntry(name, target) != kDosOk) return false;
  if (!target.found) {
    // In a call sequence the create that follows takes this answer as it is.
    KeepLookup(name, target);
    return false;
  }
  DosFile file;
  const bool opens = DosOpenRead(file, name) == kDosOk && DosClose(file) == kDosOk;
  // A question about the file may follow: what comes after it looks again.
  SpendSequence();
  return opens;
}

// Compares device and inode with links followed, so a hard link or a symbolic link matches its
// file. A missing name matches nothing, not even itself.
bool DosSameFile(std::string_view a, std::string_view b) {
  ResolvedPath first, second;
  if (ResolveEntry(a, first) != kDosOk || ResolveEntry(b, second) != kDosOk) return false;
  if (!first.found || !second.found) return false;
  return SameHostEntry(first.host, second.host);
}
