// A host directory known by what it is, not by the path that reached it: its
// device, inode and birth time. The birth time tells a new directory from an
// old one whose inode number the file system handed out again.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace dos {

struct DirId {
  uint64_t dev = 0;
  uint64_t ino = 0;
  int64_t birthSec = 0;  // 0 where the file system keeps no birth time
  uint32_t birthNsec = 0;
  bool operator==(const DirId&) const = default;
};

struct DirIdHash {
  size_t operator()(const DirId& id) const {
    return std::hash<uint64_t>()(id.ino * 1000003u ^ id.dev ^
                                 static_cast<uint64_t>(id.birthSec) * 31u ^ id.birthNsec);
  }
};

// A directory as reached for one call: its host path, its identity, and its
// modification time at that moment, which the name table compares with the
// time it was last brought up to date without asking the host again.
struct HostDir {
  std::string path;
  DirId id;
  timespec mtime{};
  // The identity was taken by an earlier call of a call sequence
  // (DosCallSequence), not asked of the host by this call.
  bool held = false;
};

// The identity and modification time of the directory at `path` (links
// followed), from one call. kDosOk, or kDosPathNotFound when nothing is there
// or it is no directory, or the status of the host error.
uint16_t DirectoryIdentity(const std::string& path, DirId& id, timespec& mtime);

}  // namespace dos
