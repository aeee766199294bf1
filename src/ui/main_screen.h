// The file manager's screen: both panels at the edges, the information panel
// with the six display options across the top, the key bar across the
// bottom, and the format tag in the top strip above the inactive panel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panels/panel.h"

// clang-format off
constexpr int16_t kPanelTop          = 35;
constexpr int16_t kPanelWidth        = 110;
constexpr int16_t kPanelBorder       = 3;
constexpr int16_t kPanelTextColumns  = 12;
constexpr int     kWideScreenMaxX    = 750;  // MaxX below this: 640x480, where a x2 preview covers a panel
constexpr uint8_t kBarColour         = 25;   // information panel and key bar
constexpr uint8_t kHotLetterColour   = 10;
constexpr uint8_t kLabelColour       = 30;
constexpr uint8_t kValueColour       = 15;
constexpr uint8_t kShadowColour      = 0;
constexpr uint8_t kFormatTagColour   = 27;
// clang-format on

// The information panel's texts for the current display options: 70
// characters each, drawn centred on one point so that they line up.
extern const std::string_view kInfoHotLetters;
extern const std::string_view kInfoLabels;
extern const std::string_view kInfoEraseLine;
std::string InfoValueLine();
// The key bar's two texts, drawn centred on one point.
extern const std::string_view kKeyBarKeys;
extern const std::string_view kKeyBarWords;

// Sets both panels' geometry for the current screen size.
void LayOutPanels();
// True when panel `index` lies under the large preview: 640x480, x2 preview,
// and the panel is not the active one.
bool PanelCovered(int index);
// Lays out and draws everything except the picture and the format tag; does
// not clear the screen.
void RedrawScreen();
void DrawInfoFrame();
// The option values, and with `withLabels` the hot letters and labels too.
void DrawInfoPanel(bool withLabels);
void DrawKeyBar();
// The function key (1..10) whose label on the key bar holds screen point
// (x, y), or 0: a label reaches from its key to the next key's.
int KeyBarKeyAt(int x, int y);
// The format of the last picture in the top strip, above the inactive panel.
void ShowFormatTag();
// Sets the format tag to blanks and shows that, erasing the tag on screen.
void EraseFormatTag();
