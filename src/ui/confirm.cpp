// The confirmation dialog and the overwrite prompt with its memory across a batch.
#include "ui/confirm.h"

#include <algorithm>
#include <string>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/window.h"

namespace {

constexpr std::string_view kConfirmTitle = "Confirmation";
constexpr int kConfirmHeight = 66;  // the box is 67 pixels high
constexpr int kConfirmInset = 3;
constexpr int kMessageTop = 19;
constexpr int kButtonsTop = 39;
constexpr int kButtonGap = 20;
constexpr int kButtonRowMargin = 25;  // added when the buttons widen the box
constexpr int kTitleRoom = 8 * 12 + 63;

// A whole key press as the dialog reads it: at most two codes are kept.
constexpr size_t kConfirmPressCodes = 2;

struct OverwriteState {
  uint8_t choice = kOverwriteNotAsked;
  bool targetExisted = false;
};

OverwriteState& Overwrite() {
  static OverwriteState state;
  return state;
}

bool IsSingle(std::string_view press, uint8_t code) {
  return press.size() == 1 && static_cast<uint8_t>(press[0]) == code;
}

}  // namespace

uint8_t Confirm(std::string_view message, const ButtonLabels& buttons, int count) {
  message = message.substr(0, kCountedCapacity);
  count = std::clamp(count, 1, kMaxButtons);
  const DrawingStateGuard drawing;
  const int maxX = GetMaxX();

  int w = std::max(TextWidth("W") * (static_cast<int>(message.size()) + 2) + 9, kTitleRoom);
  size_t longest = 0;
  for (int i = 0; i < count; ++i)
    longest = std::max(longest, std::min(buttons[i].size(), kButtonLabelCapacity));
  ButtonRow row;
  row.count = count;
  row.width = 8 * static_cast<int>(longest);
  const int rowWidth = count * row.width + (count - 1) * kButtonGap;
  if (rowWidth > w) w = rowWidth + kButtonRowMargin;
  const int x = (maxX - w) / 2, y = (GetMaxY() - kConfirmHeight) / 2;
  // The row is centred on the screen, not on the box.
  row.top = y + kButtonsTop;
  for (int i = 0; i < count; ++i) {
    row.labels[i] = buttons[i];
    row.left[i] = (maxX - rowWidth) / 2 + i * (row.width + kButtonGap);
  }

  SavedScreen saved = SaveScreenRect(x, y, x + w, y + kConfirmHeight);
  DrawWindow(x, y, w, kConfirmHeight, colour::kRed, kConfirmInset, kConfirmTitle, true);
  SetTextJustify(kCenterText, kTopText);
  SetColor(colour::kWhite);
  OutTextXY(maxX / 2, y + kMessageTop, message);
  SetTextJustify(kLeftText, kTopText);
  DrawButtonShadows(row);
  int highlighted = 1;
  DrawButtons(row, highlighted);

  std::string press;
  {
    KeyStringGuard keys;
    for (;;) {
      DiscardWaitingKeys();
      PointerEvent event;
      if (ReadKeyPressOrPointer(event)) {
        // A click on a button answers with it, as Enter on it would.
        const int button = ButtonAt(row, event.x, event.y);
        if (event.kind != PointerKind::Click || button == 0) continue;
        highlighted = button;
        DrawButtons(row, highlighted);
        press = kPressEnter;
        break;
      }
      press = KeyString().substr(0, kConfirmPressCodes);
      const int before = highlighted;
      if (press.size() == 2) {
        const uint8_t scan = static_cast<uint8_t>(press[1]);
        if (scan == kScanLeft && highlighted > 1) --highlighted;
        if (scan == kScanRight && highlighted < count) ++highlighted;
      } else if (IsSingle(press, kKeyTab)) {
        highlighted = highlighted % count + 1;
      }
      if (highlighted != before || IsSingle(press, kKeyTab)) DrawButtons(row, highlighted);
      if (IsSingle(press, kKeyEsc) || IsSingle(press, kKeyEnter) || IsSingle(press, ' ')) break;
    }
  }
  const uint8_t result = IsSingle(press, kKeyEsc) ? 0 : static_cast<uint8_t>(highlighted);

  RestoreScreenRect(saved);
  return result;
}

uint8_t& OverwriteChoice() {
  return Overwrite().choice;
}

bool& TargetExisted() {
  return Overwrite().targetExisted;
}

void StartOverwriteBatch() {
  Overwrite().choice = kOverwriteNotAsked;
}

bool OverwriteBatchCancelled() {
  return Overwrite().choice == kOverwriteEsc || Overwrite().choice == kOverwriteCancel;
}

// Whether a file stands under the target's name. The file-exists test asks
// whether it opens for reading, but a file the user may not read is still
// replaced by the write that follows: it is asked about too.
bool TargetStands(std::string_view target) {
  if (FileExists(target)) return true;
  uint8_t attr = 0;
  return !target.empty() && DosGetAttr(target, attr) == kDosOk &&
         (attr & (kAttrDirectory | kAttrSystem)) == 0;
}

OverwriteStep OverwriteTest(std::string_view target) {
  OverwriteState& state = Overwrite();
  state.targetExisted = false;
  // After " Yes, all " the target is not even tested.
  if (state.choice == kOverwriteYesAll || !TargetStands(target)) return OverwriteStep::kWrite;
  state.targetExisted = true;
  return state.choice == kOverwriteSkipAll ? OverwriteStep::kSkip : OverwriteStep::kAsk;
}

bool OverwriteFinish(OverwriteStep step, const TargetWriter& writer, std::string_view target) {
  if (step == OverwriteStep::kWrite) return writer(target);
  if (step == OverwriteStep::kSkip) return true;
  // The existing file as the panels show it: the target may be given by a
  // host name (DosHostTarget) or reach a file of another case.
  OverwriteState& state = Overwrite();
  std::string shown;
  if (!DosShownPath(target, shown)) shown = std::string(target);
  const std::string message = "File " + shown + " already exists. Overwrite?";
  state.choice = Confirm(message, OverwriteButtons, 5);
  if (state.choice == kOverwriteYes || state.choice == kOverwriteYesAll) return writer(target);
  return true;  // skipped, or the prompt was left: nothing written
}

bool OverwritePrompt(const TargetWriter& writer, std::string_view target) {
  return OverwriteFinish(OverwriteTest(target), writer, target);
}
