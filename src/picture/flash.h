// FLASH by palette exchange: a handler on the timer tick swaps the flash-code
// entries every 11 ticks while Flash is 1. The picture is never redrawn.
#pragma once

#include <cstdint>

void InstallFlashTick();
void RemoveFlashTick();
// The tick handler and the swap itself (exposed for tests).
void FlashTick();
void FlashSwap();
uint8_t FlashTickCount();
void ResetFlashTickCount();
