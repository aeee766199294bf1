// The keyboard as the BIOS offers it: one byte code at a time; an extended key
// (function, cursor, Alt combination) gives 0 and then its scan code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// True when a key code is waiting. Takes the window's pending events first; a
// loop polling this without waiting does not burn the CPU.
bool KeyPressed();
// The next key code, waiting for one if none is waiting.
uint8_t ReadKey();
// Reads and drops every waiting key code while a picture is still being drawn:
// the window's events are taken but nothing is presented, so no half-drawn
// screen is ever shown.
void DiscardKeysWhileDrawing();
// Waits until a key code is waiting or `ms` milliseconds have passed, without
// using the CPU meanwhile (the screen is still presented as it changes); true
// when a key code is waiting. For loops that hold something on the screen for
// a time without polling.
bool WaitForKeyFor(uint32_t ms);

// The codes of one key press (the program's KeyString), at most
// kKeyStringCapacity of them.
constexpr size_t kKeyStringCapacity = 20;
std::string& KeyString();
// Waits for one key code, then appends every code already waiting; codes past
// the capacity are read and dropped.
void ReadKeyPress();
// Reads and drops every key code that is waiting.
void DiscardWaitingKeys();

// Ending from outside (window closed, SIGINT, SIGTERM), requested by the
// backends: from then on an Esc is waiting at once and again every 100 ms, and
// a read that would wait returns Esc at once, so that every loop of the program
// unwinds. A long operation may ask whether it is under way.
void RequestClose();
bool CloseRequested();
