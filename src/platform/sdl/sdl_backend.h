// What the window backend lets its own tests look at.
#pragma once

// Presentations so far (to check that an unchanged screen is not shown again).
int SdlPresentCount();
// The window's size in screen coordinates; false when no window is open.
bool SdlWindowSize(int& width, int& height);
bool SdlWindowHidden();
