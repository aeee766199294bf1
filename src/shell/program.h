// The whole program from the command line to the banner.
#pragma once

#include <string>
#include <vector>

// Sets up the drives for this host, then runs the program; the exit code.
int VelonyxMain(const std::vector<std::string>& args);
// Runs the program on the drives already set up (tests mount their own).
int RunProgram(const std::vector<std::string>& args);
