// The whole program from the command line to the banner; returns the exit code.
#pragma once

#include <string>
#include <vector>

int VelonyxMain(const std::vector<std::string>& args);
