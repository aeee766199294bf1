// Hooks that let tests see what the platform would otherwise only show the
// user. The program never calls them. The headless backend's controls are in
// platform/headless.h, the DOS layer's in platform/dos/dos_test_hooks.h.
#pragma once

#include <string>

// ---- Console (platform/console.cpp) -----------------------------------------

// What a flush would print, taken without printing it.
std::string ConsoleTakeText();
// While a sink is set, flushes append to it instead of standard output.
void ConsoleSetCapture(std::string* sink);
// The same for what goes to the error output.
void ConsoleSetErrorCapture(std::string* sink);

// ---- Safe replace (platform/safe_replace.cpp) -------------------------------

// Off: every replace uses a named hidden temporary, as on a host without
// unnamed files, so that tests run that path too. On by default.
void SafeReplaceUseUnnamedTemporaries(bool use);
// The step that names the next completed replace fails, as on a full or
// failing disk; the temporary is removed and the target kept.
void SafeReplaceFailNextNaming(bool fail);
