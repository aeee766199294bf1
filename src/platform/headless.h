// Controls of the headless backend for tests, benchmarks and screenshots: a
// scripted key queue, a virtual clock and ticks advanced by the caller, a close
// request and a PNG dump. Nothing in it sleeps. A test drives the program in
// the backend's place, so the backend services come with these controls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/backend_services.h"
#include "platform/pointer.h"
#include "platform/screen_changes.h"

// Appends key codes; "\0H" style extended keys are given as two codes.
void HeadlessPushKeys(std::string_view codes);
void HeadlessPushExtendedKey(uint8_t scanCode);
// Queues a mouse or drop event, as the window does for the mouse and for a
// file dropped on it.
void HeadlessPushPointer(const PointerEvent& event);
// The window title the program set last ("" after HeadlessReset).
std::string HeadlessWindowTitle();

// Called when the program would wait for a key and none is queued. The hook may
// push keys, advance time or request a close. Without a hook, or when the hook
// queued nothing, a close is requested so that the program unwinds. A timed
// wait (WaitForKeyFor) calls the hook too; when it queued nothing, the wait's
// time passes at once and the program goes on.
// An empty poll ("is a key waiting" with none) advances the clock by 1 ms; after
// an hour of virtual time spent polling with no key and no wait, a close is
// requested too, so that a polling loop cannot hang a test.
void HeadlessSetIdleHook(std::function<void()> hook);

// Advances the virtual clock; every tick falling due calls the tick handler.
// Tick n falls due at n * 65536 / 1193182 seconds, rounded up to the
// millisecond, so the rate never drifts; advancing by ticks moves the clock to
// the last of them.
void HeadlessAdvanceMs(uint64_t ms);
void HeadlessAdvanceTicks(int ticks);

// Back to the start state: empty key and pointer queues, no title, no close
// request, no hook, the system tick handler, no present hook, clock at
// 12:00:00.00 and no tick fired yet.
void HeadlessReset();

// The next graphics start fails with `message`, as a missing display does.
void HeadlessFailNextOpen(const std::string& message);

// Writes the screen with the current palette as a PNG; false on failure.
bool HeadlessWritePng(const std::string& path);

// Number of presentations so far (to check the presentation policy). A
// palette change that no pixel shows presents nothing, as in the window.
int HeadlessPresentCount();
// The areas of the screen the last presentation showed anew (what a window
// would have converted and sent).
const ScreenChanges& HeadlessPresentedChanges();
// Called at every presentation, with the screen as it is being shown (to check
// that no presented frame is a half-drawn picture). nullptr: none.
void HeadlessSetPresentHook(std::function<void()> hook);
// Number of times the main thread was woken out of a wait (by a close request
// or a palette change made on another thread).
int HeadlessWakeCount();
