// Controls of the headless backend for tests, benchmarks and screenshots: a
// scripted key queue, a virtual clock and ticks advanced by the caller, a close
// request and a PNG dump. Nothing in it sleeps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Appends key codes; "\0H" style extended keys are given as two codes.
void HeadlessPushKeys(std::string_view codes);
void HeadlessPushExtendedKey(uint8_t scanCode);

// Called when the program would wait for a key and none is queued. The hook may
// push keys, advance time or request a close. Without a hook, or when the hook
// queued nothing, a close is requested so that the program unwinds.
void HeadlessSetIdleHook(std::function<void()> hook);

// Advances the virtual clock; every tick falling due calls the tick handler.
void HeadlessAdvanceMs(uint64_t ms);
void HeadlessAdvanceTicks(int ticks);

// Back to the start state: empty key queue, no close request, no hook, clock at
// 12:00:00.00, ticks stopped.
void HeadlessReset();

// Writes the screen with the current palette as a PNG; false on failure.
bool HeadlessWritePng(const std::string& path);

// Number of presentations so far (to check the presentation policy).
int HeadlessPresentCount();
