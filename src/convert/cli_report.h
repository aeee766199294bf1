// What the converter tells on stderr: one line per file not converted, and a
// progress line (on a terminal) that the complaints clear first. Also the
// name rules both ways of converting share.
#pragma once

#include <cstddef>
#include <filesystem>
#include <cstdint>
#include <string>

#include "platform/host_files.h"

struct CliReport {
  bool progress = false;     // show the progress line
  size_t progressWidth = 0;  // of the line now shown, 0 for none
};

void ClearProgress(CliReport& report);
void ShowProgress(CliReport& report, size_t done, size_t total);
// `text` as it may go to a terminal: control characters of a name written as
// escapes, so that every line stays one line and no name can steer the
// terminal: a newline as \n, a tab as \t, any other control, a C1 control
// and any byte that is not UTF-8 as \xNN. Printable UTF-8 stays as it is.
std::string OneLine(const std::string& text);
// "velonyx: ABOUT: WHY" on a line of its own, ABOUT and WHY through OneLine.
void Complain(CliReport& report, const std::string& about, const std::string& why);

// `what` with the host's reason for `error` (errno) in brackets, or alone
// when there is none: "cannot be written (No space left on device)".
std::string WithHostReason(const std::string& what, int error);
// Why a file that opening gave `result` for is not read ("" for Read);
// `error` is errno after Failed, the host's reason.
std::string ReadComplaint(HostRead result, int error);

std::string LowerCase(std::string text);
// The target's extension in the case of the source's: GAME.SCR gives
// GAME.PNG, game.scr gives game.png.
std::string ExtensionLike(const std::filesystem::path& source, std::string extension);

// Why the file `name` (its last part will do), which the kind cannot take, is
// not converted: `refusal`, or for a file of a size no picture of that name
// has, that size as the viewer gives it.
std::string RefusalFor(const char* refusal, const std::string& name, uint64_t size);
// An existing target that is no regular file: a directory or something else.
std::string NotAFileComplaint(const std::filesystem::path& target);
// What stands at an existing target when it is no file a --force could
// replace: a directory, something else, a link that leads nowhere; empty
// for a regular file (also through a link) or nothing at all.
std::string StandingComplaint(const std::filesystem::path& target);
constexpr const char* kDanglingLinkRefusal = "is a link that leads nowhere; not followed";
// A link at the target that the kernel would not follow there either.
constexpr const char* kPlantedLinkRefusal =
    "is a link another user made in a shared folder; not followed";
