// The window's title: the program names what it shows there by host names,
// which its 8.3 screen cannot show.
#pragma once

#include <string_view>

// Sets the title (UTF-8). The window keeps it across mode changes and a
// restart of graphics; the same title again costs nothing.
void SetWindowTitle(std::string_view title);
