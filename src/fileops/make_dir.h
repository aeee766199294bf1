// F7: a small window with the line editor asks for a name; the directory is
// made in the active panel's directory and listed with the cursor on it.
#pragma once

#include <string>
#include <string_view>

#include "panels/panel.h"

// The typed name fitted to 8.3: without a dot its first 8 characters; with
// more than 8 characters before its first dot, the first 8, the dot and the
// rest, cut to 12; otherwise as typed.
std::string FitDirectoryName(std::string_view typed);

// `panel` is the active panel; the directory is made by its bare name.
void MakeDirectory(Panel& panel);
