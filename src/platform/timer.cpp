// The tick handler slot. The backends' tick sources call FireTick; the first
// handler is the system's own, which only counts ticks.
#include "platform/timer.h"

#include <atomic>

namespace {

std::atomic<uint32_t> systemTicks{0};

void SystemTick() { systemTicks.fetch_add(1, std::memory_order_relaxed); }

std::atomic<TickHandler>& HandlerSlot() {
  static std::atomic<TickHandler> slot{&SystemTick};
  return slot;
}

}  // namespace

TickHandler GetTickHandler() { return HandlerSlot().load(); }

void SetTickHandler(TickHandler handler) { HandlerSlot().store(handler ? handler : &SystemTick); }

uint32_t TickCount() { return systemTicks.load(std::memory_order_relaxed); }

void FireTick() {
  TickHandler handler = HandlerSlot().load();
  if (handler) handler();
}
