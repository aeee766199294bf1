// The timer tick: a periodic event at 1193182/65536 Hz (about 18.2 Hz) whose
// handler can be replaced, the previous handler being kept and chained to.
#pragma once

#include <cstdint>

using TickHandler = void (*)();

constexpr double kTickHz = 1193182.0 / 65536.0;

// The handler the next tick calls. Initially the system's own handler, which
// counts ticks (TickCount).
TickHandler GetTickHandler();
// Installs `handler` (null puts the system's handler back). When it returns,
// no tick is still running the handler it replaced, so whatever that handler
// used may be released; called from inside a tick or while holding the
// palette lock it does not wait, as the running tick may need that lock.
void SetTickHandler(TickHandler handler);
// Ticks counted by the system handler since the program started.
uint32_t TickCount();
