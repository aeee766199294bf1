// The settings a run leaves for the next one: the six display options, the
// picture scale, the video mode, the slide delay and both panels' folders,
// in one small text file ($XDG_CONFIG_HOME/velonyx/settings). Read before the
// command line is looked at, so that its options win; written at the end
// through a safe replace, so a kill leaves the old file or the new one.
#pragma once

#include <array>
#include <string>

// Where the settings file is; "" (the start value, and what tests use unless
// they ask for one) reads and writes nothing.
void SetSettingsFile(const std::string& path);
// The file under the host's settings folder, or "" when there is none.
std::string DefaultSettingsFile();

// Puts the remembered values in place. A missing file leaves the defaults; a
// file that cannot be read or used leaves them too and says so in one line on
// the error output. Never fails otherwise.
void LoadSettings();
// The host folders the panels had at the last end ("" for none).
std::array<std::string, 2>& RememberedFolders();
// Writes the current values; the folders as RememberedFolders holds them.
// A failure to write is one line on the error output. A file that was there
// but could not be used is left as it is.
void SaveSettings();

// The text of the file for the current values, and the values from a text:
// false (and nothing changed) for a text that is not a whole valid file.
std::string SettingsText();
bool ApplySettingsText(const std::string& text);
