// The queue of mouse and drop events between the backends and the program.
#include "platform/pointer.h"

#include <deque>

#include "platform/backend.h"
#include "platform/keyboard.h"

namespace {

// A burst of events the program does not get to (a spun wheel during a long
// redraw) is cut here; older events are dropped first.
constexpr size_t kPointerQueueCapacity = 64;

std::deque<PointerEvent>& Queue() {
  static std::deque<PointerEvent> queue;
  return queue;
}

}  // namespace

bool PointerEventWaiting() {
  return !Queue().empty();
}

bool TakePointerEvent(PointerEvent& event) {
  std::deque<PointerEvent>& queue = Queue();
  if (queue.empty()) return false;
  event = std::move(queue.front());
  queue.pop_front();
  return true;
}

void DiscardPointerEvents() {
  Queue().clear();
}

void PushPointerEvent(PointerEvent event) {
  std::deque<PointerEvent>& queue = Queue();
  if (queue.size() >= kPointerQueueCapacity) queue.pop_front();
  queue.push_back(std::move(event));
}

bool InputQueueEmpty() {
  return KeyQueueEmpty() && Queue().empty();
}

bool ReadKeyPressOrPointer(PointerEvent& event) {
  for (;;) {
    BackendPumpEvents(false);
    if (TakePointerEvent(event)) return true;
    if (!KeyQueueEmpty() || CloseRequested()) break;
    BackendPumpEvents(true);
  }
  ReadKeyPress();
  return false;
}
