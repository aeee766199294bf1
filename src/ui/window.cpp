// Windows, buttons, the error box and the screen save and restore around
// modal boxes.
#include "ui/window.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/stored_images.h"

namespace {

// Room for the title, the icon and the margins at the inset of 3.
constexpr int kTitleMargin = 63;
constexpr int kTitleStripHeight = 10;
constexpr int kIconFromStripEnd = 47;  // the icon's left edge, from R - t

constexpr std::string_view kErrorTitle = "Error!";
constexpr int kErrorHeight = 28;  // the box is 29 pixels high
constexpr int kErrorInset = 3;
constexpr int kErrorTextTop = 15;

constexpr int kButtonHeight = 13;  // 14 pixels high
constexpr int kShadowOffset = 3;
constexpr int kLabelTop = 3;

std::string_view Counted(std::string_view text, size_t capacity) {
  return text.substr(0, capacity);
}

}  // namespace

int16_t WindowWidth(int16_t w, std::string_view title, bool hasTitle) {
  const int minimum = 8 * static_cast<int>(Counted(title, kCountedCapacity).size()) + kTitleMargin;
  if (hasTitle && static_cast<uint16_t>(w) < minimum) return static_cast<int16_t>(minimum);
  return w;
}

void DrawWindow(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t colour, uint8_t t,
                std::string_view title, bool hasTitle) {
  title = Counted(title, kCountedCapacity);
  w = WindowWidth(w, title, hasTitle);
  const int R = x + w, B = y + h;
  const DrawingStateGuard drawing;

  SetFillStyle(kSolidFill, colour);
  Bar(x, y, R, B);
  // Light outer top and left, light inner right and bottom.
  SetColor(colour::kRampLight);
  Line(x, y, R - 1, y);
  Line(x, y + 1, x, B - 1);
  Line(R - t, y + t + 1, R - t, B - t);
  Line(x + t + 1, B - t, R - t, B - t);
  // Dark inner top and left, dark outer right and bottom: raised outside, sunken inside.
  SetColor(colour::kRampDark);
  Line(x + t, y + t, R - t - 1, y + t);
  Line(x + t, y + t + 1, x + t, B - t - 1);
  Line(R, y + 1, R, B);
  Line(x + 1, B, R, B);

  if (hasTitle) {
    SetTextJustify(kLeftText, kTopText);
    SetFillStyle(kSolidFill, colour::kBlack);
    Bar(x + t + 1, y + t, R - t - 1, y + t + kTitleStripHeight - 1);
    SetColor(colour::kWhite);
    OutTextXY(x + t + 2, y + t + 1, title);
    PutImage(R - t - kIconFromStripEnd, y + t + 1, kStripeIcon);
  }
}

void ShowError(int16_t y, std::string_view message) {
  message = Counted(message, kCountedCapacity);
  // Colour and text come back; the fill stays as restoring the screen
  // leaves it (solid black), which the drawing after an error box relies on.
  const uint8_t oldColour = GetColor();
  const TextSettings oldText = GetTextSettings();
  int w = TextWidth("W") * (static_cast<int>(message.size()) + 2) + 9;
  w = std::max(w, 8 * static_cast<int>(kErrorTitle.size()) + kTitleMargin);
  const int x = (GetMaxX() - w) / 2;

  SavedScreen saved = SaveScreenRect(x, y, x + w, y + kErrorHeight);
  DrawWindow(x, y, w, kErrorHeight, colour::kRed, kErrorInset, kErrorTitle, true);
  SetTextJustify(kCenterText, kTopText);
  SetColor(colour::kYellow);
  OutTextXY(GetMaxX() / 2, y + kErrorTextTop, message);
  {
    // One key closes the box; whatever else is waiting goes with it.
    KeyStringGuard keys;
    ReadKeyPress();
  }
  RestoreScreenRect(saved);
  SetColor(oldColour);
  SetTextSettings(oldText);
}

int ButtonAt(const ButtonRow& row, int x, int y) {
  if (y < row.top || y > row.top + 14) return 0;
  for (int i = 0; i < row.count; ++i)
    if (x >= row.left[i] && x <= row.left[i] + row.width + 1) return i + 1;
  return 0;
}

void DrawButtonShadows(const ButtonRow& row) {
  SetFillStyle(kSolidFill, colour::kDarkGrey);
  for (int i = 0; i < std::min(row.count, kMaxButtons); ++i)
    Bar(row.left[i] + kShadowOffset, row.top + kShadowOffset,
        row.left[i] + row.width + kShadowOffset, row.top + kButtonHeight + kShadowOffset);
}

void DrawButtons(const ButtonRow& row, int highlighted) {
  SetTextJustify(kLeftText, kTopText);
  for (int i = 0; i < std::min(row.count, kMaxButtons); ++i) {
    const bool lit = i + 1 == highlighted;
    const std::string_view label = Counted(row.labels[i], kButtonLabelCapacity);
    SetFillStyle(kSolidFill, lit ? colour::kGreen : colour::kBlack);
    SetColor(lit ? colour::kYellow : colour::kLightGrey);
    Bar(row.left[i], row.top, row.left[i] + row.width, row.top + kButtonHeight);
    OutTextXY(row.left[i] + (row.width - 8 * static_cast<int>(label.size())) / 2,
              row.top + kLabelTop, label);
  }
}

SavedScreen SaveScreenRect(int left, int top, int right, int bottom) {
  SavedScreen saved{left, top, right, bottom, {}};
  const uint32_t size = ImageSize(left, top, right, bottom);
  if (size == 0) {
    GraphResult();  // a box too large to save is no error; it is cleared on closing
    return saved;
  }
  saved.image.resize(size);
  GetImage(left, top, right, bottom, saved.image);
  return saved;
}

void RestoreScreenRect(SavedScreen& saved) {
  SetFillStyle(kSolidFill, colour::kBlack);
  if (saved.image.empty()) {
    Bar(saved.left, saved.top, saved.right, saved.bottom);
  } else {
    PutImage(std::min(saved.left, saved.right), std::min(saved.top, saved.bottom), saved.image);
    saved.image = {};
  }
}

KeyStringGuard::KeyStringGuard() : saved(KeyString()) {}
KeyStringGuard::~KeyStringGuard() {
  KeyString() = saved;
}
