// The command line as the program sees it: blank-separated arguments, where an
// argument naming an existing host file or directory by a path holding '/'
// arrives as the equivalent DOS path.
#pragma once

#include <string>
#include <vector>

// Takes the host arguments (without the program name), translating paths.
void SetCommandLine(const std::vector<std::string>& args);
int ParamCount();
std::string ParamStr(int index);  // 1..ParamCount(); empty outside
