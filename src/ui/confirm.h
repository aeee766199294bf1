// The program's question dialog and the overwrite prompt every file-writing
// batch (copy, move, convert) goes through.
//
//   Confirm(message, buttons, count)    red "Confirmation" box; 0 for Esc, else the button (1..)
//   OverwritePrompt(writer, target)     runs the writer, first asking when the target exists
//   StartOverwriteBatch()               forgets " Yes, all " and "Skip all"; before each batch
//   OverwriteChoice(), TargetExisted()  the prompt's state across one batch
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

// Button sets: five label slots, empty after the last button.
using ButtonLabels = std::array<std::string_view, 5>;
inline constexpr ButtonLabels YesNoButtons = {"  Yes  ", "No", "", "", ""};
inline constexpr ButtonLabels OverwriteButtons = {"Yes", " Yes, all ", "Skip", "Skip all",
                                                  "Cancel"};

// A message in a red box titled "Confirmation" above a row of `count` (1..5)
// buttons, the first highlighted. Left/Right move the highlight (no wrap), Tab
// moves it on (after the last, to the first); Enter or Space answers with the
// highlighted button's number, Esc (also a close from outside) with 0. The
// screen under the box and the drawing state come back as they were.
uint8_t Confirm(std::string_view message, const ButtonLabels& buttons, int count);

// OverwriteChoice values: the last answer of the prompt in this batch.
// clang-format off
constexpr uint8_t kOverwriteNotAsked = 255;  // no prompt yet in this batch
constexpr uint8_t kOverwriteEsc      = 0;
constexpr uint8_t kOverwriteYes      = 1;
constexpr uint8_t kOverwriteYesAll   = 2;    // write every later existing target without asking
constexpr uint8_t kOverwriteSkip     = 3;
constexpr uint8_t kOverwriteSkipAll  = 4;    // skip every later existing target without asking
constexpr uint8_t kOverwriteCancel   = 5;
// clang-format on

uint8_t& OverwriteChoice();
// Set by every OverwritePrompt: whether the target existed. After "Skip" or
// "Skip all" it tells a skipped file (true) from one written because it was new.
bool& TargetExisted();
// OverwriteChoice := kOverwriteNotAsked.
void StartOverwriteBatch();
// Esc or "Cancel": the caller ends its batch.
bool OverwriteBatchCancelled();

// Writes one target. It is a std::function so that a picture writer of the
// formats (a plain bool(*)(std::string_view)) and a copy's lambda carrying
// its source both fit.
using TargetWriter = std::function<bool(std::string_view target)>;

// Runs writer(target), first asking "File <target> already exists.
// Overwrite?" with OverwriteButtons when the target exists (the file-exists
// test) and neither " Yes, all " nor "Skip all" was given earlier in the batch.
// False only when the writer ran and failed; a skipped or cancelled file is true.
bool OverwritePrompt(const TargetWriter& writer, std::string_view target);

// OverwritePrompt in two steps, for a caller that does other work between
// the file-exists test and the rest: OverwriteTest sets TargetExisted and
// tells what the prompt would do; OverwriteFinish then does it.
enum class OverwriteStep : uint8_t {
  kWrite,  // the target is new, or " Yes, all " was given: written at once
  kSkip,   // it exists and "Skip all" was given: left alone
  kAsk,    // it exists: the question comes first
};
OverwriteStep OverwriteTest(std::string_view target);
bool OverwriteFinish(OverwriteStep step, const TargetWriter& writer, std::string_view target);
