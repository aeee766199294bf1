// The command line as the program sees it: blank-separated arguments, where an
// argument naming an existing host file or directory by a path holding '/'
// arrives as the equivalent DOS path (drive, backslashes, 8.3 names). The
// program's own switches (/w, /s2, /t$A, /?) are never taken for paths.
#pragma once

#include <string>
#include <vector>

// Takes the host arguments (without the program name), translating paths.
// The drive table must be in place (DosInitDrives or DosSetDrives) first.
void SetCommandLine(const std::vector<std::string>& args);
int ParamCount();
std::string ParamStr(int index);  // 1..ParamCount(); empty outside

// What the host's own conventions asked for: "--help" or "-h" as the only
// argument asks for the usage text, "--version" as the only one for the banner.
// The caller prints them; the arguments are otherwise as they stand.
enum class HostRequest { kNone, kHelp, kVersion };
HostRequest CommandLineRequest();
