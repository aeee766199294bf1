// The headless display: the same framebuffer and palette as the window, keys
// from a script, a virtual clock whose ticks the caller advances. Nothing sleeps.
#include <algorithm>
#include <atomic>
#include <functional>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "platform/screen_changes.h"
#include "platform/timer.h"

namespace {

constexpr uint64_t kStartOfDayMs = 12ull * 3600 * 1000;  // the virtual clock starts at noon
// A program that polls for keys this long in virtual time, with no key arriving
// and without ever waiting, is taken to be stuck: the backend closes it so that
// a test fails instead of hanging.
constexpr uint64_t kStuckPollMs = 3600ull * 1000;

struct HeadlessState {
  bool open = false;
  int width = 0;
  int height = 0;
  bool screenDirty = false;
  std::atomic<bool> paletteDirty{false};  // also set by ticks on other threads
  int presents = 0;
  bool shown = false;  // a frame was presented since the screen opened
  // What the frames showed: the palette of the last one and the areas it
  // would have sent, as the window does.
  ShownPalette shownPalette;
  ScreenChanges changes;
  std::atomic<int> wakes{0};
  uint64_t nowMs = 0;
  uint64_t ticksFired = 0;
  uint64_t idlePollMs = 0;  // virtual time spent in empty polls since the last key or wait
  std::function<void()> idleHook;
  std::function<void()> presentHook;
  std::string failOpenMessage;  // the next open fails with this message when set
  std::string title;
};

HeadlessState& Headless() {
  static HeadlessState state;
  return state;
}

// Time of tick n on the PC timer's exact rate (1193182 Hz divided by 65536),
// in whole arithmetic so that ticks never drift: the first whole millisecond
// at or after the tick's exact time.
uint64_t TickTimeMs(uint64_t n) {
  return (n * 65536 * 1000 + 1193181) / 1193182;
}

void RunDueTicks(HeadlessState& h) {
  while (TickTimeMs(h.ticksFired + 1) <= h.nowMs) {
    ++h.ticksFired;
    FireTick();
  }
}

// Where the program offers to present, as the window sees them.
enum class PresentPoint { Wait, Poll, Retrace };

// Before the first frame, as in the window: a wait presents, a poll only once
// something was drawn after the start's clear, a retrace not at all.
bool FirstFrameWaits(const HeadlessState& h, PresentPoint point) {
  if (h.shown || point == PresentPoint::Wait) return false;
  if (point == PresentPoint::Retrace) return true;
  const ScreenView view = GetScreenView();
  const size_t size = static_cast<size_t>(view.width) * view.height;
  return !view.pixels ||
         std::all_of(view.pixels, view.pixels + size, [](uint8_t p) { return p == 0; });
}

void Present(HeadlessState& h, PresentPoint point) {
  if (!h.open || !(h.screenDirty || h.paletteDirty) || FirstFrameWaits(h, point)) return;
  h.screenDirty = false;
  h.paletteDirty = false;
  TakeScreenChanges(h.shownPalette, h.changes);
  // A palette change that no pixel on the screen shows presents nothing.
  if (h.changes.Empty()) return;
  ++h.presents;
  h.shown = true;
  if (h.presentHook) h.presentHook();
}

}  // namespace

bool BackendOpen(int width, int height, std::string& message) {
  HeadlessState& h = Headless();
  if (!h.failOpenMessage.empty()) {
    message = h.failOpenMessage;
    h.failOpenMessage.clear();
    return false;
  }
  h.open = true;
  h.shown = false;
  h.shownPalette.valid = false;
  h.width = width;
  h.height = height;
  return true;
}

void BackendResize(int width, int height) {
  Headless().width = width;
  Headless().height = height;
}

void BackendClose() {
  Headless().open = false;
}

// Keys are queued by the script directly; there are no window events to take.
void BackendTakeEvents() {}

void BackendPresent() {
  Present(Headless(), PresentPoint::Retrace);
}

void BackendPumpEvents(bool wait) {
  HeadlessState& h = Headless();
  Present(h, wait ? PresentPoint::Wait : PresentPoint::Poll);
  if (!InputQueueEmpty() || wait) h.idlePollMs = 0;
  if (!wait || !InputQueueEmpty() || CloseRequested()) return;
  if (h.idleHook) h.idleHook();
  // A script that has run out ends the program the way closing the window does,
  // so no test can hang waiting for a key.
  if (InputQueueEmpty() && !CloseRequested()) RequestClose();
}

// A timed wait lets its time pass at once. The idle hook runs first, as it
// does for a wait for a key, so that a script can type during the wait.
void BackendWaitEvents(uint64_t ms) {
  HeadlessState& h = Headless();
  Present(h, PresentPoint::Wait);
  h.idlePollMs = 0;
  const uint64_t deadline = h.nowMs + ms;
  if (KeyQueueEmpty() && !CloseRequested() && h.idleHook) h.idleHook();
  if (!KeyQueueEmpty()) return;
  if (h.nowMs < deadline) HeadlessAdvanceMs(deadline - h.nowMs);
}

// An empty poll lets a millisecond of virtual time pass, so that polling loops
// see time go by as they would on a real clock.
void BackendIdle(bool) {
  HeadlessState& h = Headless();
  if (++h.idlePollMs >= kStuckPollMs && !CloseRequested()) RequestClose();
  HeadlessAdvanceMs(1);
}

void BackendWake() {
  ++Headless().wakes;
}
void BackendStartTicks() {}
void BackendStopTicks() {}

uint64_t BackendMonotonicMs() {
  return Headless().nowMs;
}

void BackendTimeOfDay(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths) {
  uint64_t ms = (kStartOfDayMs + Headless().nowMs) % (24ull * 3600 * 1000);
  hours = static_cast<uint8_t>(ms / 3600000);
  minutes = static_cast<uint8_t>(ms / 60000 % 60);
  seconds = static_cast<uint8_t>(ms / 1000 % 60);
  hundredths = static_cast<uint8_t>(ms / 10 % 100);
}

void BackendSetTitle(const std::string& title) {
  Headless().title = title;
}

void MarkScreenDirty() {
  Headless().screenDirty = true;
}
void MarkPaletteDirty() {
  Headless().paletteDirty = true;
}

void HeadlessPushKeys(std::string_view codes) {
  for (char c : codes) PushKeyCode(static_cast<uint8_t>(c));
}

void HeadlessPushExtendedKey(uint8_t scanCode) {
  PushKeyCode(0);
  PushKeyCode(scanCode);
}

void HeadlessPushPointer(const PointerEvent& event) {
  PushPointerEvent(event);
}

std::string HeadlessWindowTitle() {
  return Headless().title;
}

void HeadlessSetIdleHook(std::function<void()> hook) {
  Headless().idleHook = std::move(hook);
}

void HeadlessSetPresentHook(std::function<void()> hook) {
  Headless().presentHook = std::move(hook);
}

void HeadlessAdvanceMs(uint64_t ms) {
  HeadlessState& h = Headless();
  h.nowMs += ms;
  RunDueTicks(h);
}

void HeadlessAdvanceTicks(int ticks) {
  HeadlessState& h = Headless();
  if (ticks <= 0) return;
  uint64_t target = TickTimeMs(h.ticksFired + static_cast<uint64_t>(ticks));
  if (target > h.nowMs) h.nowMs = target;
  RunDueTicks(h);
}

void HeadlessReset() {
  HeadlessState& h = Headless();
  ClearKeyQueue();
  DiscardPointerEvents();
  ResetCloseRequest();
  SetTickHandler(nullptr);
  h.idleHook = nullptr;
  h.presentHook = nullptr;
  h.failOpenMessage.clear();
  h.nowMs = 0;
  h.ticksFired = 0;
  h.idlePollMs = 0;
  h.presents = 0;
  h.wakes = 0;
  h.title.clear();
}

int HeadlessWakeCount() {
  return Headless().wakes;
}

int HeadlessPresentCount() {
  return Headless().presents;
}

void HeadlessFailNextOpen(const std::string& message) {
  Headless().failOpenMessage = message;
}

const ScreenChanges& HeadlessPresentedChanges() {
  return Headless().changes;
}
