// The window toolkit every box of the graphics screen is drawn with: framed
// windows, dialog buttons, the modal "Error!" box, and the saving of the screen
// under a modal box. Colours are palette indices of the default VGA palette.
//
//   DrawWindow(x, y, w, h, colour, t, title, hasTitle)  bevelled box, optional title strip
//   WindowWidth(w, title, hasTitle)   the width DrawWindow draws: w, raised to fit a title
//   ShowError(y, message)             modal red "Error!" box, top at y; one key closes it
//   DrawButtonShadows(row)            dark-grey shadows of a row of buttons, drawn once
//   DrawButtons(row, s)               the buttons of the row, number s (from 1) highlighted
//   SaveScreenRect(l, t, r, b)        copy of the screen a modal box is about to cover
//   RestoreScreenRect(saved)          puts the copy back, or fills black if none was made
//
// Drawing routines put back the colour, fill style and text settings they
// change, except: ShowError returns with the fill style solid black (the
// restore sets it), and DrawButtonShadows/DrawButtons leave their fill, colour
// and left/top justification set for the dialog around them to put back.
//
// Modal boxes read whole key presses through KeyString() and give it back as
// they found it, so the key that closed a box never reaches the file manager's
// loop (an Esc there would end the program).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Palette indices of the screen furniture (the graphics mode's default palette).
namespace colour {
// clang-format off
constexpr uint8_t kBlack      = 0;
constexpr uint8_t kGreen      = 2;
constexpr uint8_t kCyan       = 3;
constexpr uint8_t kRed        = 4;
constexpr uint8_t kLightGrey  = 7;
constexpr uint8_t kDarkGrey   = 8;
constexpr uint8_t kLightGreen = 10;
constexpr uint8_t kLightRed   = 12;
constexpr uint8_t kYellow     = 14;
constexpr uint8_t kWhite      = 15;
constexpr uint8_t kRampDark   = 20;   // grey ramp: the dark bevel
constexpr uint8_t kRampMiddle = 25;   // grey ramp: panels, bars, the About box
constexpr uint8_t kRampLight  = 30;   // grey ramp: the light bevel, labels
// clang-format on
}  // namespace colour

// Text fields are CountedStrings: at most 255 characters; longer texts are cut.
constexpr size_t kCountedCapacity = 255;

// The width a window with this title gets: w, raised to 8 x (title length) + 63
// when hasTitle is set and w is less (compared unsigned, so a negative w stays).
int16_t WindowWidth(int16_t w, std::string_view title, bool hasTitle);

// A filled rectangle (x, y)-(x + w, y + h) in `colour` with a raised outer edge
// and a sunken inner edge t pixels further in; with hasTitle, a black strip 10
// pixels high inside the top edge holding the title in white and the stripe
// icon at its right end. w is first raised as WindowWidth says.
void DrawWindow(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t colour, uint8_t t,
                std::string_view title, bool hasTitle);

// Modal error box: red, titled "Error!", 29 pixels high with its top at y,
// centred horizontally, the message in yellow. Waits for one key code (one
// already waiting counts), drops every further waiting code, then puts the
// screen back.
void ShowError(int16_t y, std::string_view message);

// A row of one to five dialog buttons: each bw + 1 wide and 14 high, left
// edges left[0..count-1], tops at `top`. Labels have at most 10 characters.
constexpr int kMaxButtons = 5;
constexpr size_t kButtonLabelCapacity = 10;
struct ButtonRow {
  int count = 0;
  std::array<std::string_view, kMaxButtons> labels{};
  int width = 0;  // bw: a button covers left[i] .. left[i] + bw
  int top = 0;
  std::array<int, kMaxButtons> left{};
};
void DrawButtonShadows(const ButtonRow& row);
// The number (from 1) of the button holding screen point (x, y), or 0.
int ButtonAt(const ButtonRow& row, int x, int y);
// The highlighted button (number `highlighted`, from 1) is green with a
// yellow label, the others black with light-grey labels.
void DrawButtons(const ButtonRow& row, int highlighted);

// The screen under a modal box. The image is empty when the rectangle would
// not fit into one 64 KB block; the rectangle is then filled black on restore.
struct SavedScreen {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<uint8_t> image;  // saved-image format
};
SavedScreen SaveScreenRect(int left, int top, int right, int bottom);
// Leaves the fill style solid black.
void RestoreScreenRect(SavedScreen& saved);

// Puts KeyString() back to what it held when the guard was made.
struct KeyStringGuard {
  std::string saved;
  KeyStringGuard();
  ~KeyStringGuard();
};
