// Start-up: the command line, the usage text, the banner, entering and
// leaving graphics.
#pragma once

#include <string>

enum class RunKind { Usage, Version, NotFound, FileManager, Viewer, Slideshow };

// Applies the options of the command line to the settings and tells how the
// program runs. For NotFound, `missing` is argument 1 as the user typed it.
RunKind ProcessCommandLine(std::string& missing);

void PrintBanner();
void WriteUsage();
// Enters graphics in VideoMode; on failure writes "Graphics error: " and the
// message and returns false.
bool StartGraphics();
// Stops the engine, closes graphics and prints the banner.
void EndGraphicalRun();
