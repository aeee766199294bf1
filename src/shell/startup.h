// Start-up: the command line, the usage text, the banner, entering and
// leaving graphics.
#pragma once

#include <string>

enum class RunKind {
  Usage,
  Version,
  UnknownOption,  // an argument beginning with "-" that is no option
  NotFound,
  FolderNotEntered,  // a folder argument whose folder cannot be entered
  FileManager,
  FileManagerInFolder,  // a folder argument, now the current directory
  Viewer,
  Slideshow,
};

// Applies the options of the command line to the settings and tells how the
// program runs. For NotFound and FolderNotEntered, `missing` is the argument
// as the user typed it. A folder argument (the first argument that is no
// switch) is made the current directory, for the file manager or /w.
RunKind ProcessCommandLine(std::string& missing);

void PrintBanner();
void WriteUsage();
// Enters graphics in VideoMode; on failure writes "Graphics error: " and the
// message and returns false.
bool StartGraphics();
// Stops the engine, closes graphics and prints the banner.
void EndGraphicalRun();
