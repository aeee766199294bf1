// A change of graphics mode that keeps the pictures' palette and flash state.
#pragma once

#include <cstdint>

// Sets VideoMode and the graphics mode, clears the screen and puts the palette
// back as it was, with Flash held off around the transfer.
void ChangeVideoMode(int16_t mode);
