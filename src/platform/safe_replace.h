// The one safe way to write a whole host file, under both the DOS layer's
// DosReplaceFile and the host-path HostReplaceFile. The content goes to a
// temporary file in the target's folder that takes the target's name only
// once it is complete:
//
//   BeginReplace(path, request, pending, fd)  checks the target, makes the temporary
//   (the caller writes to fd)
//   CompleteReplace(pending, fd)              names it; the target is now the new file
//   AbandonReplace(pending, fd)               drops it; the target is as it was
//
// The temporary has no name (an unnamed file) where the host has them, so a
// kill at any moment leaves nothing beside the target; where it has not, it
// is a hidden `.velonyx-XXXXXX` that the next replace in that folder removes
// once no running replace holds it. The new file has its final mode before
// it holds a byte: a new target 0666 less the umask, a replaced one its own
// permission bits, writable by its owner, and its owner and group where the
// host lets them be given (root; a group of the user's). The old target's
// mode is never changed. A link standing where the target goes is followed only when it is
// the user's or the folder owner's (what the kernel's protected-symlinks rule
// follows in a sticky shared folder, here in every folder); the link stays a
// link.
#pragma once

#include <cstdint>
#include <string>

// Which file on which device: two paths naming one file give equal ids.
struct HostFileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const HostFileId&) const = default;
};

struct stat;
// The identity in a file's status (stat, lstat, fstat).
HostFileId HostFileIdIn(const struct stat& st);

enum class ReplaceResult : uint8_t {
  kOk,
  kExists,       // the target exists and the request may not replace it
  kNotFile,      // the target is a directory or other non-file (or a broken link)
  kSameFile,     // the target is the file `notSameAs`
  kLinkRefused,  // a link planted where the target goes, not to be followed
  kFailed,       // anything else, with `error`; the target is as it was
};

enum class Durability : uint8_t {
  // A file replacing an existing one is flushed to disk before it is named.
  kReplacedFlushed,
  // The copy a move makes: always flushed before it is named, and the folder
  // flushed after, so that the source may then be erased.
  kMoveTarget,
};

struct ReplaceRequest {
  bool mayReplace = true;  // false: an existing target gives kExists
  Durability durability = Durability::kReplacedFlushed;
  const HostFileId* notSameAs = nullptr;  // a file the target must not be
  // The caller knows nothing stands at the path (it read the folder, or its
  // lookup just found nothing there): the target is not looked at now, which
  // would wait for the folder's lock while another thread names files there.
  // CompleteReplace then names the file only while nothing is at the path
  // (kExists otherwise), and never through a link.
  bool expectNew = false;
};

// A replace under way, from BeginReplace to CompleteReplace or AbandonReplace.
struct PendingReplace {
  std::string target;  // the host file it becomes (a link's destination)
  std::string temp;    // the named temporary; empty for an unnamed one
  bool existed = false;
  Durability durability = Durability::kReplacedFlushed;
  int error = 0;  // errno of the last failure
};

// Opens the temporary for writing `path`; `fd` is its write handle.
ReplaceResult BeginReplace(const std::string& path, const ReplaceRequest& request,
                           PendingReplace& pending, int& fd);
// Closes `fd` and gives the temporary the target's name. A target that was
// not there at BeginReplace and appeared since is never replaced (kExists).
// On any failure the temporary goes and the target stays as it was.
ReplaceResult CompleteReplace(PendingReplace& pending, int fd);
// Closes `fd` and removes the temporary.
void AbandonReplace(PendingReplace& pending, int fd);

// The identity of a host file by path, following links; false when missing.
bool HostFileIdOf(const std::string& path, HostFileId& id);
