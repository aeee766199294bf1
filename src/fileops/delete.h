// F8 and Del: erase the selected files after one question, or, with nothing
// selected, remove the empty directory under the cursor.
#pragma once

#include "panels/panel.h"

// `panel` is the active panel; names are bare, its directory being current.
void DeleteSelected(Panel& panel);
