// The command line as the program sees it: blank-separated arguments. The
// program's own switches (/w, /s2, /t$A, /?) stay as typed. Every other
// argument means the host file it names relative to the folder the program
// was started in, and arrives as a DOS name that reaches exactly that file:
// a bare name as typed when the current directory reaches it so, else the
// DOS path (drive, backslashes, 8.3 names; the folders resolved, the last
// component as given, so a link is named as itself). An argument that names
// nothing reachable arrives empty, which no file call finds.
#pragma once

#include <string>
#include <vector>

// Takes the host arguments (without the program name), translating names.
// The drive table must be in place (DosInitDrives or DosSetDrives) first.
void SetCommandLine(const std::vector<std::string>& args);
int ParamCount();
std::string ParamStr(int index);      // 1..ParamCount(); empty outside
std::string ParamAsTyped(int index);  // for messages: the argument as the user typed it
// A switch is '/' and what follows, holding no further '/'; "/tmp" and
// "/home" name folders when they exist, "/tmp/x.scr" is always a path.
bool ParamIsSwitch(int index);

// Makes the folder of argument `index`, a file given by a path, the current
// directory of its drive and that drive current, and turns the argument into
// the file's bare name (its host name, or its 8.3 name where the host name
// would reach another file): a reader then takes the picture's extension
// from the file's own name, whatever dots its folders have. The folder is held
// even when its DOS path is longer than a panel can show (only the viewer
// does this). False when the argument reaches no file.
bool EnterFolderOfParam(int index);
// The same for any DOS name of a file (a file dropped on the window):
// `bareName` is what then reaches it from its folder.
bool EnterFolderOfFile(const std::string& dosName, std::string& bareName);

// What the host's own conventions asked for. Before a "--", "--help" or "-h"
// asks for the usage text, "--version" for the banner, and any other argument
// that begins with "-" (a lone "-" is a name) is an unknown option; the first
// of them counts. None of these is a parameter; after "--" every argument is
// a name, never a switch or an option. The caller prints what was asked for.
enum class HostRequest { kNone, kHelp, kVersion, kUnknownOption };
HostRequest CommandLineRequest();
// The unknown option as typed (for kUnknownOption).
std::string UnknownOption();
