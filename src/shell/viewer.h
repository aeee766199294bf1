// The single-file viewer: one picture full screen, keys change scale, mode and
// display options until Esc or Enter.
#pragma once

#include <string>

// The picture of argument 1.
void RunViewer();
// The picture `name` (a DOS name), from the file manager for a dropped file.
void RunViewerOn(const std::string& name);
