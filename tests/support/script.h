// Drives the program through the headless backend: each time the program waits
// for a key, the next step runs its checks and queues its keys. When the steps
// run out the script ends the program as closing the window does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pointer.h"

struct ScriptStep {
  std::function<void()> check;  // may be empty
  std::string keys;             // codes of the next key press (0 + scan code for extended keys)
  std::vector<PointerEvent> pointer = {};  // mouse or drop events queued with the keys
};

// Pointer events for steps, in screen coordinates.
PointerEvent Click(int x, int y);
PointerEvent DoubleClick(int x, int y);
PointerEvent RightClick(int x, int y);
PointerEvent Wheel(bool up, int x = -1, int y = -1);
PointerEvent Drop(const std::string& hostPath);

// Runs the program with `args` on the drives already mounted; returns the
// number of steps that ran.
// With `output`, what the program wrote to the console is kept there.
size_t RunScript(const std::vector<std::string>& args, const std::vector<ScriptStep>& steps,
                 std::string* output = nullptr);
