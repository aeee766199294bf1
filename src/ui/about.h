// The About box: the program's logo and three short lines in a grey window
// centred on the screen; any key closes it and the screen comes back.
#pragma once

#include <array>
#include <string_view>

// The lines beside the logo: two credit lines around a rule of 19 horizontal
// line characters, each at most 19 characters.
constexpr size_t kAboutLineCapacity = 19;
extern const std::array<std::string_view, 3> kAboutLines;

// Modal: drops the keys typed before it opened, waits for one key press
// (taken whole, so a function key does not reach the file manager), then puts
// the screen back. Returns with the fill style solid black; colour and text
// settings are put back.
void ShowAbout();
