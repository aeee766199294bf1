// Mouse and drop events, queued beside the keys. The backends turn the
// window's mouse buttons, wheel and dropped files into events in screen
// coordinates (whatever the window's scale); the program's loops that
// understand them read them with ReadKeyPressOrPointer, every other key read
// drops them, so nothing the keys do changes.
#pragma once

#include <cstdint>
#include <string>

enum class PointerKind : uint8_t {
  Click,        // left button pressed once
  DoubleClick,  // left button pressed the second time in quick succession
  RightClick,
  WheelUp,    // away from the user
  WheelDown,  // towards the user
  Drop,       // a file or folder dropped on the window
};

struct PointerEvent {
  PointerKind kind = PointerKind::Click;
  int x = -1;  // screen pixel; -1 when the event has no place (a drop) or lies outside
  int y = -1;
  std::string path;  // Drop: the host path of what was dropped
};

bool PointerEventWaiting();
// Takes the oldest waiting event; false when none is waiting.
bool TakePointerEvent(PointerEvent& event);
void DiscardPointerEvents();

// Waits for a key press or a pointer event, whichever comes first. True with
// `event` filled for a pointer event (KeyString is then left as it was); false
// when a key press was read into KeyString, as ReadKeyPress does.
bool ReadKeyPressOrPointer(PointerEvent& event);
