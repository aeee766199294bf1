// The converter's command line: velonyx --convert KIND [--scale N] [--out DIR]
// [--force] FILE... Parsed into a request without touching any file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class CliKind : uint8_t { Bmp, Xpv, Scr, Swap, Png, Gif };

constexpr int kLargestCliScale = 8;

struct CliRequest {
  CliKind kind = CliKind::Png;
  int scale = 1;                   // png and gif: each picture pixel as a scale x scale block
  std::string outDir;              // empty: beside each source
  bool force = false;              // replace existing targets (through the safe replace)
  bool help = false;               // --help: print the converter's usage and stop
  std::vector<std::string> files;  // as given; "-" is refused when its turn comes
};

// Parses the arguments after "--convert". Options may stand anywhere after
// KIND; "--" ends them. False with a one-line `error` for a bad command line.
// The file names are moved out of `args`: a call may name 100,000 files.
bool ParseCliArgs(std::vector<std::string> args, CliRequest& request, std::string& error);

// The kind's name on the command line ("bmp", ..., "gif").
const char* CliKindName(CliKind kind);
// The usage lines, shared by --help and the converter's own errors.
const std::vector<std::string>& CliUsageLines();
