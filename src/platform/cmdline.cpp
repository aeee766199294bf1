// Command-line arguments with host names turned into DOS names.
#include "platform/cmdline.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "platform/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"

namespace {

struct Param {
  std::string typed;
  std::string dos;  // as the program sees it
  bool isSwitch = false;
};

std::vector<Param>& Params() {
  static std::vector<Param> params;
  return params;
}

struct Request {
  HostRequest kind = HostRequest::kNone;
  std::string unknown;
};

Request& HostOptions() {
  static Request request;
  return request;
}

// Takes `arg` as one of the host's options; false for a parameter.
bool TakeHostOption(const std::string& arg) {
  Request& request = HostOptions();
  HostRequest kind = HostRequest::kNone;
  if (arg == "--help" || arg == "-h")
    kind = HostRequest::kHelp;
  else if (arg == "--version")
    kind = HostRequest::kVersion;
  else if (arg.size() > 1 && arg[0] == '-')
    kind = HostRequest::kUnknownOption;
  else
    return false;
  if (request.kind == HostRequest::kNone) {
    request.kind = kind;
    if (kind == HostRequest::kUnknownOption) request.unknown = arg;
  }
  return true;
}

bool HostEntryExists(const std::string& path, struct stat& st) {
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

// '/', and then nothing more holding a '/'. The short forms (/w, /?, /s2,
// /t-5, /t$A) are switches even when a root folder of that name exists.
bool IsSwitch(const std::string& arg) {
  if (arg.empty() || arg[0] != '/' || arg.find('/', 1) != std::string::npos) return false;
  if (arg.size() <= 2 || !std::isalpha(static_cast<unsigned char>(arg[2]))) return true;
  struct stat st;
  return !HostEntryExists(arg, st);
}

bool SameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the DOS name reaches the host entry `st` (not following a link).
bool Reaches(const std::string& dosName, const struct stat& st) {
  std::filesystem::path host;
  struct stat reached;
  return DosToHostPath(dosName, host) && lstat(host.c_str(), &reached) == 0 &&
         SameEntry(reached, st);
}

// Whether the current directory is the folder the program was started in.
bool CurrentIsStartFolder() {
  std::string current;
  struct stat start, here;
  std::filesystem::path host;
  return DosGetCurDir(0, current) == kDosOk && DosToHostPath(current, host) &&
         stat(".", &start) == 0 && stat(host.c_str(), &here) == 0 && SameEntry(start, here);
}

std::string Translated(const std::string& arg) {
  const bool bare = arg.find('/') == std::string::npos;
  struct stat st;
  if (HostEntryExists(arg, st)) {
    if (bare && Reaches(arg, st)) return arg;
    std::string dos;
    return HostToDosPath(arg, dos) ? dos : "";
  }
  if (!bare) return "";  // a missing file, never a switch
  // A bare name nothing is called on the host: DOS may still know it by its
  // 8.3 name in any case, but only in the folder the program started in.
  if (CurrentIsStartFolder()) return arg;
  std::string folder;
  if (arg.empty() || !HostToDosPath(".", folder)) return "";
  return folder + (folder.back() == '\\' ? "" : "\\") + arg;
}

const Param* Find(int index) {
  const std::vector<Param>& params = Params();
  if (index < 1 || index > static_cast<int>(params.size())) return nullptr;
  return &params[static_cast<size_t>(index - 1)];
}

}  // namespace

void SetCommandLine(const std::vector<std::string>& args) {
  std::vector<Param>& params = Params();
  params.clear();
  HostOptions() = Request{};
  bool namesOnly = false;
  for (const std::string& arg : args) {
    if (!namesOnly && arg == "--") {
      namesOnly = true;
      continue;
    }
    if (!namesOnly && TakeHostOption(arg)) continue;
    Param param{arg, arg, !namesOnly && IsSwitch(arg)};
    if (!param.isSwitch) param.dos = Translated(arg);
    params.push_back(param);
  }
}

int ParamCount() {
  return static_cast<int>(Params().size());
}

std::string ParamStr(int index) {
  const Param* param = Find(index);
  return param != nullptr ? param->dos : "";
}

std::string ParamAsTyped(int index) {
  const Param* param = Find(index);
  return param != nullptr ? param->typed : "";
}

bool ParamIsSwitch(int index) {
  const Param* param = Find(index);
  return param != nullptr && param->isSwitch;
}

bool EnterFolderOfParam(int index) {
  const Param* param = Find(index);
  if (param == nullptr || param->isSwitch) return false;
  std::string name;
  if (!EnterFolderOfFile(param->dos, name)) return false;
  Params()[static_cast<size_t>(index - 1)].dos = name;
  return true;
}

bool EnterFolderOfFile(const std::string& dosName, std::string& bareName) {
  dos::ResolvedPath file;
  if (dos::ResolveEntry(dosName, file) != kDosOk || !file.found) return false;
  file.drive->cwd = file.dirs;
  dos::RememberDirectory(*file.drive, file.dirs, file.parent);
  dos::GetState().current = file.drive->letter;
  // The host name itself when it reaches the file, so that the extension is
  // the one the user sees; else its 8.3 name.
  dos::ResolvedPath byHostName;
  const bool hostNameReaches = dos::ResolveEntry(file.entry.host, byHostName) == kDosOk &&
                               byHostName.found && byHostName.host == file.host;
  bareName = hostNameReaches ? file.entry.host : file.entry.shortName;
  return true;
}

HostRequest CommandLineRequest() { return HostOptions().kind; }

std::string UnknownOption() { return HostOptions().unknown; }
