// What the converter tells on stderr: one line per file not converted, and a
// progress line (on a terminal) that the complaints clear first. Also the
// name rules both ways of converting share.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

struct CliReport {
  bool progress = false;     // show the progress line
  size_t progressWidth = 0;  // of the line now shown, 0 for none
};

void ClearProgress(CliReport& report);
void ShowProgress(CliReport& report, size_t done, size_t total);
// "velonyx: ABOUT: WHY" on a line of its own.
void Complain(CliReport& report, const std::string& about, const std::string& why);

std::string LowerCase(std::string text);
// The target's extension in the case of the source's: GAME.SCR gives
// GAME.PNG, game.scr gives game.png.
std::string ExtensionLike(const std::filesystem::path& source, std::string extension);
