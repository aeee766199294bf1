// What the platform core offers the display backends: the key and pointer
// queues they fill and the tick they fire (the close request they make is in
// keyboard.h). The program above the platform never calls these; the tests
// do, standing in for a backend (platform/headless.h brings them along).
#pragma once

#include <cstdint>

struct PointerEvent;

// ---- Key queue (platform/keyboard.cpp) --------------------------------------

// Appends one key code; a press of an extended key is pushed as 0 and its scan code.
void PushKeyCode(uint8_t code);
void ClearKeyQueue();
bool KeyQueueEmpty();

// ---- Mouse and drop events (platform/pointer.cpp) ---------------------------

void PushPointerEvent(PointerEvent event);
// Neither a key code nor a pointer event is waiting: what a wait waits for.
bool InputQueueEmpty();

// ---- Close request (platform/keyboard.cpp) ----------------------------------

// Back to no close request (the headless backend's reset between tests).
void ResetCloseRequest();

// ---- Timer tick (platform/timer.cpp) ----------------------------------------

// Calls the current tick handler once; the backends' tick sources use this.
void FireTick();
