// The two-panel file manager: start, main key loop and shutdown.
#pragma once

// Runs the file manager inside the frame of every graphical run (graphics,
// picture engine, banner). The panels start in the folders remembered from
// the last run where those can be entered, else in the current directory;
// with `folderGiven` (a folder on the command line, made current) the left
// panel, which has the keyboard, starts in the current directory. Returns
// when the user leaves it with Esc, F10 or Alt-X; the start directory is
// current again. False when graphics could not start.
bool RunFileManager(bool folderGiven = false);
