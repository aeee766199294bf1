// Host files by path: one open for a read, a safe replace for a write.
#include "platform/host_files.h"

#include "platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

HostRead HostOpenRead(const std::string& path, int& fd, uint64_t& size, HostFileId& id) {
  size = 0;
  // O_NONBLOCK: a named pipe opens at once and is then refused as no file.
  fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  // ENOTDIR means a parent in the path is not a folder, so it counts as Missing just like ENOENT.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? HostRead::Missing : HostRead::Failed;
  struct stat st;
  HostRead result = HostRead::Read;
  // Asking the descriptor rather than the path ties type, size and identity to the very file that
  // will be read, even if the path is renamed meanwhile.
  if (fstat(fd, &st) != 0)
    result = HostRead::Failed;
  else if (S_ISDIR(st.st_mode))
    result = HostRead::Directory;
  else if (!S_ISREG(st.st_mode))
    result = HostRead::NotRegular;
  if (result != HostRead::Read) {
    // close may overwrite errno, which has to keep telling the caller why fstat failed.
    const int error = errno;
    close(fd);
    fd = -1;
    errno = error;
    return result;
  }
  size = static_cast<uint64_t>(st.st_size);
  id = HostFileIdIn(st);
  return result;
}

HostRead HostReadFile(const std::string& path, std::span<uint8_t> into, size_t& count,
                      uint64_t& size, HostFileId& id) {
  count = 0;
  int fd = -1;
  HostRead result = HostOpenRead(path, fd, size, id);
  if (result != HostRead::Read) return result;
  // A read may bring fewer bytes than asked, so this goes on until the buffer is full or the file
  // ends. A 100-byte file read into 8 bytes gives count 8, size 100 and Read.
  while (count < into.size()) {
    const ssize_t got = read(fd, into.data() + count, into.size() - count);
    if (got < 0 && errno == EINTR) continue;
    // The bytes that came before the error stay counted.
    if (got < 0) result = HostRead::Failed;
    if (got <= 0) break;
    count += static_cast<size_t>(got);
  }
  const int error = errno;
  close(fd);
  errno = error;
  return result;
}

HostWrite HostReplaceFile(const std::string& path, std::span<const uint8_t> bytes,
                          bool replaceExisting, const HostFileId& notSameAs) {
  ReplaceRequest request;
  request.mayReplace = replaceExisting;
  request.notSameAs = &notSameAs;
  StagedFile staged;
  StageFile(path, request, bytes, staged);
  // The commit's answer alone decides what is returned; nothing is taken from the staging call
  // here.
  switch (CommitStagedFile(staged)) {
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

bool HostNameIgnoringCase(const std::string& folder, std::string_view name, size_t maxLetters,
                          bool& exact, std::string& other) {
  std::vector<size_t> letters;
  for (size_t i = 0; i < name.size(); ++i)
    if ((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= 'a' && name[i] <= 'z'))
      letters.push_back(i);
  // `exact` and `other` are still untouched here, so they mean nothing to the caller after false.
  if (letters.size() > maxLetters) return false;
  exact = false;
  other.clear();
  const int dirFd = open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return true;  // nothing can be found there, nor created
  struct stat st;
  std::string variant(name);
  // Links are not followed, so a dangling link also counts as holding the name.
  exact = fstatat(dirFd, variant.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  // Each mask bit sets one letter's case, 1 for lower: "a1b" is tried as A1B, a1B, A1b, a1b. The
  // first hit ends the search, so capitals win among several. The shift needs fewer than 32
  // letters, which `maxLetters` must ensure.
  for (uint32_t mask = 0; !exact && other.empty() && mask < (1u << letters.size()); ++mask) {
    for (size_t bit = 0; bit < letters.size(); ++bit) {
      const char c = name[letters[bit]];
      const char upper = c >= 'a' ? static_cast<char>(c - 32) : c;
      variant[letters[bit]] = (mask >> bit & 1) ? static_cast<char>(upper + 32) : upper;
    }
    // The name itself was already asked for above.
    if (variant != name && fstatat(dirFd, variant.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      other = variant;
  }
  close(dirFd);
  return true;
}
