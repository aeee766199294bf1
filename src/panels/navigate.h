// Moving a panel through the directory tree, handing the keyboard to the
// other panel and switching the preview size. The active panel's directory is
// always the current drive and directory, so that scans and file operations
// work with bare names.
#pragma once

#include "panels/panel.h"

// The current drive and directory when the file manager started, in the
// form of a panel's path.
PanelPathText& StartDirectory();

// Makes the panel's path the current drive and directory; false when the
// directory service refused (a directory removed meanwhile, a vanished drive).
bool MakePanelCurrent(const Panel& panel);
// Makes the active panel's directory current again. When that fails (the
// directory was removed meanwhile, its drive vanished) the panel moves to the
// nearest directory above it that can still be entered, or stays on whatever
// is current, and is read and drawn again: its entries never stand for files
// of another directory.
void KeepPanelCurrent(Panel& panel);
// The parent directory, cursor on the directory just left; from a container
// the folder holding it, cursor on the container. Nothing at a root.
void GoToParent(Panel& panel);
// Enter on the cursor entry: into a directory (".." as GoToParent), into a
// tape, snapshot or disk image holding screens (a read-only folder), or on
// any other file the preview between x1 and x2.
void OpenEntry(Panel& panel);
// Makes the directory `dosPath` (a full DOS path) the panel's, and reads and
// draws it. When it cannot be entered, the error box says why and the panel
// stays where it was; false then.
bool OpenFolder(Panel& panel, std::string_view dosPath);
// Tab: the other panel gets the keyboard and its directory becomes current.
void SwitchPanel();
