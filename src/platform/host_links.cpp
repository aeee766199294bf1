// The protected-symlinks rule for links the program follows itself.
#include "platform/host_links.h"

#include <sys/stat.h>
#include <unistd.h>

bool HostLinkMayBeFollowed(const std::string& path) {
  struct stat link;
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
  if (link.st_uid == geteuid()) return true;
  const size_t slash = path.rfind('/');
  // "/tmp/x" gives "/tmp", "/x" gives "/" and a bare "x" gives ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat dir;
  // A folder that cannot be examined refuses the link, as its mode and owner stay unknown.
  if (stat(folder.c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == dir.st_uid;
}
