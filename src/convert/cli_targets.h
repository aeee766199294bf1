// Where the converter's outputs go, for every kind alike: each output is
// named by host path after its input (the input's stem, the kind's extension
// in the case of the input's) and written through the safe replace: created
// as a new file when nothing has its name, an existing file replaced only
// with --force, only when it is no output of the same call, never through a
// link another user planted in a shared folder, and never when a name
// differing only in case stands there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "convert/cli_options.h"
#include "platform/staged_file.h"

struct CaseBlindHash {
  size_t operator()(const std::string& text) const;
};
struct CaseBlindEqual {
  bool operator()(const std::string& a, const std::string& b) const;
};

// The names in a target folder, found ignoring case: the DOS layer, through
// which the program sees these folders again, could not tell names apart
// that differ only in case. A name the folder held when it was read is kept
// as text; a name this call wrote only as its case-blind hash and the
// input it came from, since the input's name gives it again (a call may
// write 100,000 files).
struct FolderNames {
  // The folder is read whole only once a few outputs were looked up name by
  // name: one file converted into a folder of a million costs a few look-ups.
  bool read = false;
  size_t namesAsked = 0;
  std::unordered_multiset<std::string, CaseBlindHash, CaseBlindEqual> found;
  std::unordered_multimap<size_t, uint64_t> written;  // hash -> input << 8 | extension
  // Names no input gives again (the numbered screens of a container) -> input.
  std::unordered_multimap<std::string, size_t, CaseBlindHash, CaseBlindEqual> writtenNamed;
};

// What one call knows of the folders it writes to.
struct CliTargets {
  const CliRequest& request;
  // By the folder's identity: "a", "./a" and a link to it are one folder.
  std::map<std::string, FolderNames> folders;
  std::unordered_map<std::string, std::string> folderKeys;  // folder as given -> key
  std::vector<std::string> extensions;  // of the outputs written, each once
};

// One output on its way to its target.
struct CliOutput {
  std::string folder;  // of the target, as the command line gives it ("" for the current one)
  std::string name;    // the target's name in it
  std::string extension;  // the kind's, lower case, as NameOutput was given it; empty for
                          // a name of the caller's own
  std::span<const uint8_t> bytes;
  // The input's file, which the output may not replace (image kinds).
  const HostFileId* notSameAs = nullptr;
  StagedFile staged;  // the bytes written ahead (StageOutput), to be named
};

// The target of `input` (a path) for a kind writing `extension` (lower case).
void NameOutput(const CliRequest& request, const std::string& input, const std::string& extension,
                CliOutput& output);
// The target as complaints name it.
std::string ShownTarget(const CliOutput& output);
// Writes the output's bytes ahead, on any thread, to be named by PutOutput
// (which writes them itself when nothing was staged or the folder changed).
// `expectNew`: for a target taken to be new, the path is not looked at now.
void StageOutput(const CliRequest& request, CliOutput& output, bool expectNew);
// Puts the output of input number `input` in place; empty, or why not. On
// one thread, in the order of the inputs.
std::string PutOutput(CliTargets& targets, size_t input, CliOutput& output);
