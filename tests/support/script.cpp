/*
 * Feeds a scripted session to the program from the idle hook, one step per call, with the hook and
 * the console capture in place only while RunProgram runs.
 */
#include "support/script.h"

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/test_hooks.h"
#include "shell/program.h"

size_t RunScript(const std::vector<std::string>& args, const std::vector<ScriptStep>& steps,
                 std::string* output) {
  size_t next = 0;
  HeadlessSetIdleHook([&] {
    if (next >= steps.size()) return;
    const ScriptStep& step = steps[next++];
    if (step.check) step.check();
    // Queued after the check, which therefore sees the screen before this step's keys act on it.
    HeadlessPushKeys(step.keys);
    for (const PointerEvent& event : step.pointer) HeadlessPushPointer(event);
  });
  std::string discarded;
  ConsoleSetCapture(output ? output : &discarded);
  RunProgram(args);
  ConsoleSetCapture(nullptr);
  // The hook holds references to this call's locals, so it must go before they do.
  HeadlessSetIdleHook(nullptr);
  return next;
}

PointerEvent Click(int x, int y) { return {PointerKind::Click, x, y, {}}; }
PointerEvent DoubleClick(int x, int y) { return {PointerKind::DoubleClick, x, y, {}}; }
PointerEvent RightClick(int x, int y) { return {PointerKind::RightClick, x, y, {}}; }
PointerEvent Wheel(bool up, int x, int y) {
  return {up ? PointerKind::WheelUp : PointerKind::WheelDown, x, y, {}};
}
PointerEvent Drop(const std::string& hostPath) { return {PointerKind::Drop, -1, -1, hostPath}; }
