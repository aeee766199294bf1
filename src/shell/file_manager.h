// The two-panel file manager: start, main key loop and shutdown.
#pragma once

// Runs the file manager in the current directory inside the frame of every
// graphical run (graphics, picture engine, banner). Returns when the user
// leaves it with Esc, F10 or Alt-X; the start directory is current again.
// False when graphics could not start.
bool RunFileManager();
