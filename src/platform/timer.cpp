// The tick handler slot. The backends' tick sources call FireTick; the first
// handler is the system's own, which only counts ticks.
#include "platform/timer.h"

#include <atomic>
#include <thread>

#include "platform/backend_services.h"
#include "platform/palette.h"

namespace {

std::atomic<uint32_t> systemTicks{0};
// Ticks between taking the handler from the slot and returning from it.
std::atomic<int> ticksRunning{0};
thread_local bool inTick = false;

void SystemTick() {
  systemTicks.fetch_add(1, std::memory_order_relaxed);
}

std::atomic<TickHandler>& HandlerSlot() {
  static std::atomic<TickHandler> slot{&SystemTick};
  return slot;
}

}  // namespace

TickHandler GetTickHandler() {
  return HandlerSlot().load();
}

void SetTickHandler(TickHandler handler) {
  HandlerSlot().store(handler ? handler : &SystemTick);
  if (inTick || PaletteGuardHeld()) return;
  // A tick that took the old handler before the store counted itself in first
  // (both sequentially consistent), so this sees it and waits for it to end.
  while (ticksRunning.load() != 0) std::this_thread::yield();
}

uint32_t TickCount() {
  return systemTicks.load(std::memory_order_relaxed);
}

void FireTick() {
  ticksRunning.fetch_add(1);
  const bool outer = !inTick;
  inTick = true;
  TickHandler handler = HandlerSlot().load();
  if (handler) handler();
  if (outer) inTick = false;
  ticksRunning.fetch_sub(1);
}
