// The single-file viewer: one picture full screen, keys change scale, mode and
// display options until Esc or Enter.
#pragma once

void RunViewer();
