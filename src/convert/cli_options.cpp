// Parsing the converter's command line.
#include "convert/cli_options.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace {

// Turns the arguments after --convert into a CliRequest, with one table of kinds serving both
// parsing and naming. The first argument must be a kind or a help flag; the rest are walked once,
// left to right, as options or file names. Checks that need the whole line, such as --scale
// against the kind, follow the walk. On failure the request may be partly filled, so only the
// error text counts.
struct KindName {
  CliKind kind;
  const char* name;
};

// clang-format off
constexpr std::array<KindName, 6> kKindNames = {{
    {CliKind::Bmp,  "bmp"},
    {CliKind::Xpv,  "xpv"},
    {CliKind::Scr,  "scr"},
    {CliKind::Swap, "swap"},
    {CliKind::Png,  "png"},
    {CliKind::Gif,  "gif"},
}};
// clang-format on

bool ParseScale(std::string_view text, int& scale) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so the ptr test refuses trailing text:
  // "4" passes, "4x" leaves ptr before end. 0 and 9 fail the range, and scale keeps its old value
  // on any failure.
  if (ec != std::errc() || ptr != end || value < 1 || value > kLargestCliScale) return false;
  scale = value;
  return true;
}

}  // namespace

const char* CliKindName(CliKind kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return k.name;
  return "?";
}

const std::vector<std::string>& CliUsageLines() {
  static const std::vector<std::string> lines = {
      "CONVERT: velonyx --convert KIND [--scale N] [--out DIR] [--force] FILE...",
      "         KIND: bmp (16 colours), xpv, scr (from a 2-colour BMP),",
      "               swap (XPC<=>XPV), png, gif (FLASH animated)",
      "         --scale N  png and gif: each pixel as an NxN block, N=1..8 (default 1)",
      "         --out DIR  write into DIR instead of beside each file",
      "         --force    replace existing files",
  };
  return lines;
}

bool ParseCliArgs(std::vector<std::string> args, CliRequest& request, std::string& error) {
  request = CliRequest{};
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    request.help = true;
    return true;
  }
  if (args.empty()) {
    error = "--convert needs a KIND (bmp, xpv, scr, swap, png, gif) and files";
    return false;
  }
  bool kindFound = false;
  for (const KindName& k : kKindNames)
    if (args[0] == k.name) {
      request.kind = k.kind;
      kindFound = true;
    }
  if (!kindFound) {
    error = "unknown KIND \"" + args[0] + "\" (bmp, xpv, scr, swap, png, gif)";
    return false;
  }

  bool scaleGiven = false;
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string& arg = args[i];
    // A lone "-" and an empty argument are shorter than two characters, so both count as file
    // names.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      request.files.push_back(std::move(arg));  // "-" among them is refused at its turn
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // --name VALUE or --name=VALUE
    const size_t equals = arg.find('=');
    // Without "=", equals is npos and substr takes the whole argument; "--scale=4" gives the name
    // "--scale".
    const std::string name = arg.substr(0, equals);
    auto value = [&](std::string& out) {
      if (equals != std::string::npos) {
        out = arg.substr(equals + 1);
        return true;
      }
      if (i + 1 >= args.size()) return false;
      // Advancing i keeps the main loop from reading the value again as an option or a file.
      out = args[++i];
      return true;
    };
    std::string text;
    if (name == "--scale") {
      if (!value(text) || !ParseScale(text, request.scale)) {
        error = "--scale needs a whole number from 1 to 8";
        return false;
      }
      scaleGiven = true;
    } else if (name == "--out") {
      if (!value(text) || text.empty()) {
        error = "--out needs a directory";
        return false;
      }
      request.outDir = text;
    } else if (arg == "--force") {
      // The whole argument is compared here, not the name, so "--force=1" ends as an unknown
      // option.
      request.force = true;
    } else if (arg == "--help" || arg == "-h") {
      request.help = true;
      // Returns before the checks below, so help needs no files.
      return true;
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  // The flag tells an explicit "--scale 1" from the default 1, so even that is refused for the
  // other kinds.
  if (scaleGiven && request.kind != CliKind::Png && request.kind != CliKind::Gif) {
    error = "--scale applies to png and gif only";
    return false;
  }
  if (request.files.empty()) {
    error = "no files to convert";
    return false;
  }
  return true;
}
