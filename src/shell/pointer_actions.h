// What the mouse and dropped files do in the file manager. A click on a
// panel row puts that panel's cursor there (with its preview), a double click
// acts as Enter, a right click as Ins, the wheel as Up and Down, a click on a
// label of the key bar as its key. A dropped picture is shown in the viewer,
// a dropped folder opens in the active panel.
#pragma once

#include <string>

#include "platform/pointer.h"

// Acts on one pointer event. `keys` is set to the key press the event stood
// for (empty for none), so that the main loop's end keys work from the key bar.
void DispatchPointer(const PointerEvent& event, std::string& keys);
