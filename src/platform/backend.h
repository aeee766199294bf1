// The contract between the common platform code and a display backend (the SDL
// window or the headless screen). Exactly one backend is linked into a program;
// it implements the calls below and uses the core's services in
// platform/backend_services.h. Only the platform core calls these.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend_services.h"

// Opens the display at width x height; on failure fills `message`.
bool BackendOpen(int width, int height, std::string& message);
// Follows a mode change to a new resolution.
void BackendResize(int width, int height);
void BackendClose();

// The retrace as a presentation point on the main thread: show the screen if
// pixels or palette changed (at most about 60 times a second). Before the
// window's first frame it shows nothing: a larger redraw follows it. Pending
// window events are taken into the key queue, so that a long operation that
// waits for the retrace between its steps sees a close.
void BackendPresent();
// Takes pending window events into the key queue. With `wait`, blocks until a
// key code is queued or a close was requested, presenting what changes meanwhile.
void BackendPumpEvents(bool wait);
// Takes pending window events into the key queue without presenting: for key
// checks made while a picture is still being drawn.
void BackendTakeEvents();
// Blocks until a window event arrives, the main thread is woken, or `ms`
// milliseconds have passed, presenting what changes meanwhile. Headless: time
// passes at once, unless the idle hook queued a key first.
void BackendWaitEvents(uint64_t ms);
// Called when a poll found nothing. In a polling loop (`looping`) it gives the
// CPU away for about a millisecond; the poll that ends reading a press or
// dropping waiting keys returns at once in the window. Headless, both let a
// millisecond of virtual time pass.
void BackendIdle(bool looping);

// Wakes the main thread out of a wait (after the tick changed the palette).
void BackendWake();

// Start and stop of the tick source.
void BackendStartTicks();
void BackendStopTicks();

// Clocks of the backend.
uint64_t BackendMonotonicMs();
void BackendTimeOfDay(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths);

// Shows `title` (UTF-8) as the window's title.
void BackendSetTitle(const std::string& title);

// Marks what a presentation must show again.
void MarkScreenDirty();
void MarkPaletteDirty();
