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
    HeadlessPushKeys(step.keys);
  });
  std::string discarded;
  ConsoleSetCapture(output ? output : &discarded);
  RunProgram(args);
  ConsoleSetCapture(nullptr);
  HeadlessSetIdleHook(nullptr);
  return next;
}
