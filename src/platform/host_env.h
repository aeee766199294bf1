// What the host's desktop conventions name: the folder for the program's
// settings and the making of that folder.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/velonyx when that is an absolute path, else
// $HOME/.config/velonyx, or with HOME unset the user's home of the password
// database; "" when none of them can be had.
std::string SettingsFolderPath();
// Makes the folder, and its parent when that is missing (new ones private to
// the user); true when it exists as a folder afterwards. Nothing higher is
// made: a home folder that is not there is not made up.
bool MakeSettingsFolder(const std::string& path);
