// F4 on the screens of a container: each is converted as the SCR file it
// would be when taken out, and written beside the container, in the folder
// holding it (the current directory).
#pragma once

#include <cstdint>

#include "convert/conversions.h"
#include "panels/panel.h"

// Reads entry `entry` of `panel` for the conversion and shows it at (x, y):
// by the conversion's own reader, or for a container's screen as an SCR,
// which only the conversions that read SCR files take.
bool ReadForConversion(const Conversion& conversion, const Panel& panel, const PanelEntry& entry,
                       int16_t x, int16_t y, uint8_t scale);
