// The file manager's key dispatcher: one key press to one operation, then
// the preview where the key's table row asks for it.
#pragma once

#include <string_view>

#include "panels/panel.h"

// Acts on one key press (the codes of KeyString) for the active panel. Two
// ordinary codes read together do nothing; an extended key is looked up by
// its scan code; otherwise the first code, upper-cased, is looked up.
void Dispatch(std::string_view keys, Panel& panel);
