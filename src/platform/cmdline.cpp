// Command-line arguments with host paths turned into DOS paths.
#include "platform/cmdline.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "platform/dos.h"

namespace {

struct CommandLine {
  std::vector<std::string> args;    // as given by the host
  std::vector<std::string> params;  // as the program sees them
};

CommandLine& Line() {
  static CommandLine line;
  return line;
}

// A switch is '/', one character, and then nothing or a value that does not
// start with a letter (/w, /?, /s2, /t-5, /t$A); "/tmp" and "/srv" are paths.
bool IsSwitch(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '/' || arg[1] == '/') return false;
  return arg.size() == 2 || !std::isalpha(static_cast<unsigned char>(arg[2]));
}

std::string Translated(const std::string& arg) {
  if (arg.find('/') == std::string::npos || IsSwitch(arg)) return arg;
  struct stat st;
  if (stat(arg.c_str(), &st) != 0) return arg;
  std::string dos;
  return HostToDosPath(arg, dos) ? dos : arg;
}

}  // namespace

void SetCommandLine(const std::vector<std::string>& args) {
  CommandLine& line = Line();
  line.args = args;
  line.params.clear();
  for (const std::string& arg : args) line.params.push_back(Translated(arg));
}

int ParamCount() {
  return static_cast<int>(Line().params.size());
}

std::string ParamStr(int index) {
  const std::vector<std::string>& params = Line().params;
  if (index < 1 || index > static_cast<int>(params.size())) return "";
  return params[index - 1];
}

HostRequest CommandLineRequest() {
  const std::vector<std::string>& args = Line().args;
  if (args.size() != 1) return HostRequest::kNone;
  if (args[0] == "--help" || args[0] == "-h") return HostRequest::kHelp;
  if (args[0] == "--version") return HostRequest::kVersion;
  return HostRequest::kNone;
}
