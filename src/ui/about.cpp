// The About box.
#include "ui/about.h"

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/stored_images.h"
#include "ui/window.h"

namespace {

constexpr int kAboutWidth = 280;  // the box is 281 x 67 pixels
constexpr int kAboutHeight = 66;
constexpr int kAboutInset = 3;
constexpr int kLogoLeft = 4, kLogoTop = 13;  // just below the title strip
// Characters are 8 pixels wide, so a full line of 19 ends at 116 + 152 = 268 and its shadow at
// 270, still inside the 280 of the box.
constexpr int kLinesLeft = 116, kLinesTop = 19, kLineSpacing = 14;

constexpr std::string_view kCredit1 = "ZX screen manager";
constexpr std::string_view kRule =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
constexpr std::string_view kCredit2 = "by the Velonyx team";
static_assert(kCredit1.size() <= kAboutLineCapacity && kCredit2.size() <= kAboutLineCapacity);
// The rule must fill the capacity exactly, while the credits may be shorter: they have 17 and 19
// characters.
static_assert(kRule.size() == kAboutLineCapacity);

}  // namespace

const std::array<std::string_view, 3> kAboutLines = {kCredit1, kRule, kCredit2};

void ShowAbout() {
  const TextSettings oldText = GetTextSettings();
  const uint8_t oldColour = GetColor();
  // On a 640 x 480 screen the maxima are 639 and 479, which puts the corner at (179, 206).
  const int x0 = (GetMaxX() - kAboutWidth) / 2, y0 = (GetMaxY() - kAboutHeight) / 2;

  // Must come before the window is drawn, or the box itself would be put back at the end.
  SavedScreen saved = SaveScreenRect(x0, y0, x0 + kAboutWidth, y0 + kAboutHeight);
  DrawWindow(x0, y0, kAboutWidth, kAboutHeight, colour::kRampMiddle, kAboutInset, "About", true);
  PutImage(x0 + kLogoLeft, y0 + kLogoTop, kAboutLogo);
  SetTextJustify(kLeftText, kTopText);
  for (size_t i = 0; i < kAboutLines.size(); ++i) {
    const int tx = x0 + kLinesLeft, ty = y0 + kLinesTop + kLineSpacing * static_cast<int>(i);
    // White text with a black shadow two pixels right and one down.
    SetColor(colour::kBlack);
    OutTextXY(tx + 2, ty + 1, kAboutLines[i]);
    SetColor(colour::kWhite);
    OutTextXY(tx, ty, kAboutLines[i]);
  }
  {
    KeyStringGuard keys;
    // A key typed ahead would otherwise close the box at once.
    DiscardWaitingKeys();
    ReadKeyPress();
  }
  RestoreScreenRect(saved);
  SetColor(oldColour);
  SetTextSettings(oldText);
}
