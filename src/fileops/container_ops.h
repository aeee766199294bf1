// The file commands where a panel lists a container: F5 takes the selected
// screens out as 6912-byte files into the other panel's folder; nothing is
// moved, made or deleted inside a container, nor copied into one.
#pragma once

#include "panels/panel.h"

// F5: from a container its screens are taken out; into a container nothing
// goes (the "Error!" box says why); otherwise the ordinary copy.
void CopyOrTakeOut(Panel& panel);
// F6, F7, F8 and Del: the "Error!" box where either end is a container
// (F7 and the deletes only where the active panel is one), otherwise the
// ordinary command.
void MoveUnlessContainer(Panel& panel);
void MakeDirectoryUnlessContainer(Panel& panel);
void DeleteUnlessContainer(Panel& panel);

// The selected screens of the active container panel `panel`, each written
// whole as "<name>.scr" into the other panel's folder through the overwrite
// prompt and the safe replace: an existing file is only ever replaced by a
// complete one. After one question; the other panel is listed anew.
void TakeOutSelected(Panel& panel);
