// DosReadAhead: the lookup and its checks here, on the caller's thread (the
// name tables and the DOS state are never touched elsewhere); the open, the
// checks of what was opened against what the lookup found, the read and the
// close on the platform's read thread, which touches only the record below.
#include "platform/dos/dos_read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/background_job.h"
#include "platform/dos/dos_sequence.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/dos/dos_state.h"

using namespace dos;

namespace {

// Picture files are below 64 KiB; a larger file (a tape, a disk image) is
// read when it is opened, as it always was.
constexpr off_t kLargestReadAhead = 65536;

// What the read thread is given and gives back; the caller's thread reads
// the result only after WaitForBackground.
struct HostRead {
  std::string host;
  std::string sibling;  // a host path to ask about after the read; empty: none
  dev_t device = 0;
  ino_t inode = 0;
  bool whole = false;  // read whole, and the file it was meant to be
  off_t size = 0;
  std::shared_ptr<std::vector<uint8_t>> bytes;
};

struct ReadAhead {
  bool handed = false;  // a read was handed on and not yet taken or dropped
  uint64_t job = 0;     // its number on the read lane
  uint64_t order = 0;   // which of the two was handed first
  bool stale = false;   // the program changed the entry or its file since
  std::string name;
  char drive = 0;               // the current drive and directory at the hand-off
  std::vector<PathStep> cwd;
  ResolvedPath source;
  HostRead read;
};

// Two reads ahead may stand at once: the caller hands the next file on
// before it takes the one it handed before.
constexpr size_t kReadsAhead = 2;

struct ReadsAhead {
  ReadAhead slots[kReadsAhead];
  uint64_t handedCount = 0;
};

ReadsAhead& Aheads() {
  static ReadsAhead aheads;
  return aheads;
}

void Drop(ReadAhead& ahead) {
  WaitForBackgroundJob(BackgroundLane::kRead, ahead.job);
  ahead.handed = false;
  ahead.source = ResolvedPath{};
  ahead.read.bytes.reset();
}

// A slot for a new read ahead: a free one, else the older one dropped.
ReadAhead& FreeSlot() {
  ReadAhead* oldest = nullptr;
  for (ReadAhead& ahead : Aheads().slots) {
    if (!ahead.handed) return ahead;
    if (oldest == nullptr || ahead.order < oldest->order) oldest = &ahead;
  }
  Drop(*oldest);
  return *oldest;
}

// Set by a test before it hands a read on; called on the read thread.
std::function<void(const std::string&)>& BeforeOpen() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// On the read thread. The entry was a regular file, not a link, when the
// lookup saw it: the open follows no link and the file opened must be the
// one seen, so a link or another file put at the name since is never read
// here. A file that changed size while it was read is left for the open.
void ReadFile(HostRead& read) {
  const int fd = open(read.host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == read.device &&
      st.st_ino == read.inode && st.st_size <= kLargestReadAhead) {
    std::vector<uint8_t>& bytes = *read.bytes;
    bytes.resize(static_cast<size_t>(st.st_size) + 1);  // one more shows a file that grew
    size_t count = 0;
    bool failed = false;
    while (count < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + count, bytes.size() - count);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed = true;
      if (got <= 0) break;
      count += static_cast<size_t>(got);
    }
    if (!failed && count == static_cast<size_t>(st.st_size)) {
      bytes.resize(count);
      read.size = st.st_size;
      read.whole = true;
    }
  }
  close(fd);
}

// The read thread's job: the file, then the sibling. What the host answers
// about the sibling stays in its cache of names, where a missing name is
// found without the folder's lock that naming a file there holds.
void ReadWhole(HostRead& read) {
  read.whole = false;
  if (BeforeOpen()) BeforeOpen()(read.host);
  ReadFile(read);
  struct stat st;
  if (!read.sibling.empty()) lstat(read.sibling.c_str(), &st);
}

bool SameFile(const struct stat& a, const HostRead& b) {
  return a.st_dev == b.device && a.st_ino == b.inode;
}

}  // namespace

namespace dos {

bool TakeReadAhead(std::string_view name, DosFile& file) {
  ReadAhead* found = nullptr;
  for (ReadAhead& ahead : Aheads().slots)
    if (ahead.handed && ahead.name == name) found = &ahead;
  if (found == nullptr) return false;
  ReadAhead& ahead = *found;
  WaitForBackgroundJob(BackgroundLane::kRead, ahead.job);
  ahead.handed = false;
  const bool usable = ahead.read.whole && !ahead.stale && GetState().current == ahead.drive &&
                      CurrentDrive().cwd == ahead.cwd;
  if (!usable) return false;
  file = DosFile{};
  file.held = std::move(ahead.read.bytes);
  file.sizeAtOpen = static_cast<int64_t>(ahead.read.size);
  KeepLookup(name, ahead.source);
  ahead.source = ResolvedPath{};
  return true;
}

void NoteEntryChange(const ResolvedPath& target) {
  for (ReadAhead& ahead : Aheads().slots) {
    if (!ahead.handed) continue;
    if (target.host == ahead.source.host ||
        (target.seen.known && SameFile(target.seen.followed, ahead.read)))
      ahead.stale = true;
  }
}

}  // namespace dos

void DosReadAhead(std::string_view name,
                  const std::function<std::string(std::string_view host)>& sibling) {
  for (ReadAhead& ahead : Aheads().slots)
    if (ahead.handed && ahead.name == name) Drop(ahead);  // read again, as it is now
  ResolvedPath source;
  if (ResolveEntry(name, source) != kDosOk || !source.found || !source.seen.known ||
      !source.seen.followedOk || !S_ISREG(source.seen.followed.st_mode))
    return;  // read as ever when it is opened, which reports what it finds
  ReadAhead& ahead = FreeSlot();
  ahead.name = std::string(name);
  ahead.stale = false;
  ahead.drive = GetState().current;
  ahead.cwd = CurrentDrive().cwd;
  ahead.read.host = source.host;
  ahead.read.sibling.clear();
  if (sibling) {
    const std::string other = sibling(source.entry.host);
    if (!other.empty() && other.find('/') == std::string::npos)
      ahead.read.sibling = HostJoin(source.parent.path, other);
  }
  ahead.read.device = source.seen.followed.st_dev;
  ahead.read.inode = source.seen.followed.st_ino;
  ahead.read.bytes = std::make_shared<std::vector<uint8_t>>();
  ahead.source = std::move(source);
  ahead.handed = true;
  ahead.order = ++Aheads().handedCount;
  ahead.job = StartInBackground(BackgroundLane::kRead, [&read = ahead.read] { ReadWhole(read); });
}

void DosSettleReadAhead() {
  for (const ReadAhead& ahead : Aheads().slots)
    if (ahead.handed) WaitForBackgroundJob(BackgroundLane::kRead, ahead.job);
}

void DosDropReadAhead() {
  for (ReadAhead& ahead : Aheads().slots)
    if (ahead.handed) Drop(ahead);
}

void DosSetReadAheadHook(std::function<void(const std::string& host)> hook) {
  WaitForBackground(BackgroundLane::kRead);  // no read under way sees it change
  BeforeOpen() = std::move(hook);
}
