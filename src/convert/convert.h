// The Convert dialog and the batch conversion of the selected pictures of the
// active panel to BMP, XPV, SCR or the other XPC/XPV row order.
#pragma once

#include "convert/conversions.h"

struct Panel;

// Shows the picture under the active panel's cursor again; the shell's
// Preview, handed down because the conversion sits below the shell.
using PreviewFunction = void (*)();

// F4: a menu of the four conversions in the middle of the screen; Enter starts
// the highlighted one on `panel` (the active panel), Esc leaves. Does nothing
// when no file is selected. Leaves KeyString holding a single code 0, so the
// Esc that closed it does not also end the file manager.
void ConvertDialog(Panel& panel, PreviewFunction preview);

// Converts every selected file of `panel` (the active panel) that the kind can
// read, in list order: each is shown at x1 below a progress window and written
// beside its source, in the current directory, through the overwrite prompt.
// Files that cannot be read as the kind needs are deselected silently. A write
// failure shows "I/O Error" and stops; the failed file and the later ones stay
// selected and every existing target keeps its content. Cancel or Esc at the
// prompt, or the window closing, stops after the current file. Both panels'
// lists follow, sorted, with their cursors on the files they were on.
void ConvertSelected(Panel& panel, ConversionKind kind, PreviewFunction preview);
