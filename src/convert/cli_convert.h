// The converter for scripts: velonyx --convert KIND [--scale N] [--out DIR]
// [--force] FILE... Runs without a display: the pictures are read and written
// by the same readers and writers as the Convert dialog, and PNG and GIF
// images show them as the window would.
#pragma once

#include <string>
#include <vector>

// Converts every file named; `args` are the arguments after "--convert".
// One line on stderr for each file that is not converted; the exit code is 0
// when every file was converted, 1 otherwise. The drive table must be set up.
int RunConvertCommand(std::vector<std::string> args);

// Writes the converter's usage lines through the console (after the usage
// text of --help).
void WriteConvertUsage();
