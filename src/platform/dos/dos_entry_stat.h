// What the host said about an entry when a name lookup found it, kept for the
// call that looked it up: opening, attributes and the replace would each ask
// the same question again a moment later.
#pragma once

#include <sys/stat.h>

namespace dos {

struct EntryStat {
  bool known = false;       // the entry was examined
  bool followedOk = false;  // false: a broken link or a link loop
  struct stat followed {};  // the entry itself, or what its link leads to
};

}  // namespace dos
