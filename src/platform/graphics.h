// The graphics kernel: one 256-colour indexed screen in mode 2, 3 or 4 and the
// drawing state and operations the program draws with. Every operation is
// pixel-exact and clipped to the screen; negative coordinates are allowed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Graphics modes of the 256-colour driver.
constexpr int16_t kMode640x480 = 2;
constexpr int16_t kMode800x600 = 3;
constexpr int16_t kMode1024x768 = 4;

// Result codes of the graphics calls; 0 is success.
constexpr int kGrOk = 0;
constexpr int kGrNoInitGraph = -1;
constexpr int kGrNotDetected = -2;
constexpr int kGrInvalidMode = -10;
constexpr int kGrError = -11;

// Fill patterns (only the solid one is drawn as such; empty fills with colour 0).
constexpr uint8_t kEmptyFill = 0;
constexpr uint8_t kSolidFill = 1;

// Text justification.
constexpr uint8_t kLeftText = 0;
constexpr uint8_t kCenterText = 1;
constexpr uint8_t kRightText = 2;
constexpr uint8_t kBottomText = 0;
constexpr uint8_t kTopText = 2;

constexpr uint8_t kDefaultFont = 0;
constexpr uint8_t kHorizDir = 0;

struct FillSettings {
  uint8_t pattern = kSolidFill;
  uint8_t color = 15;
};

struct TextSettings {
  uint8_t font = kDefaultFont;
  uint8_t direction = kHorizDir;
  uint8_t charSize = 1;  // 1..3: each font pixel becomes a charSize x charSize block
  uint8_t horiz = kLeftText;
  uint8_t vert = kTopText;
};

// Opens the screen in `mode`; returns kGrOk or an error code whose message
// GraphErrorMsg gives. The console model is flushed to standard output first.
// On an open screen it switches the mode as SetGraphMode does.
int InitGraph(int16_t mode);
// Result code of the last failing call (InitGraph, SetGraphMode, ImageSize),
// then reset to kGrOk.
int GraphResult();
// The message for a result code (for a failed start: the display's own message).
std::string GraphErrorMsg(int code);
// Switches the resolution, clears the screen, resets the drawing state and the
// palette to the standard VGA 256-colour default palette. False (and the result
// code set) for an unknown mode or without an open screen; nothing changes then.
bool SetGraphMode(int16_t mode);
// Closes the screen; the program is back in text mode.
void CloseGraph();
bool GraphicsActive();
int16_t GetGraphMode();

void ClearDevice();  // whole screen to colour 0
int GetMaxX();
int GetMaxY();

void SetColor(uint8_t color);
uint8_t GetColor();
void SetFillStyle(uint8_t pattern, uint8_t color);
FillSettings GetFillSettings();
TextSettings GetTextSettings();
void SetTextSettings(const TextSettings& settings);
void SetTextJustify(uint8_t horiz, uint8_t vert);

// The drawing colour, text settings and fill settings, put back as a whole by
// routines that change them.
struct SavedDrawingState {
  uint8_t colour = 0;
  TextSettings text;
  FillSettings fill;
};
SavedDrawingState SaveDrawingState();
void RestoreDrawingState(const SavedDrawingState& state);
// Puts the drawing state back when it goes out of scope.
struct DrawingStateGuard {
  SavedDrawingState saved = SaveDrawingState();
  DrawingStateGuard() = default;
  DrawingStateGuard(const DrawingStateGuard&) = delete;
  DrawingStateGuard& operator=(const DrawingStateGuard&) = delete;
  ~DrawingStateGuard() { RestoreDrawingState(saved); }
};
void SetTextStyle(uint8_t font, uint8_t direction, uint8_t charSize);

// Filled rectangle in the fill colour, both corners included, no outline.
void Bar(int left, int top, int right, int bottom);
// One pixel wide line in the drawing colour, both end points included. Along
// the longer axis every step sets one pixel; the other coordinate is rounded
// to the nearest, halves away from the left end (the top end of a steep line),
// so a line drawn either way round sets the same pixels.
void Line(int x1, int y1, int x2, int y2);
void PutPixel(int x, int y, uint8_t color);
uint8_t GetPixel(int x, int y);  // 0 outside the screen

// Text at (x, y) in the drawing colour, glyph pixels only, 8x8 code page 437
// font. Left/top puts the text's top-left corner at (x, y); centre starts it at
// x - width/2 (y - height/2); right ends it just left of x (starts at x - width).
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);   // 8 * charSize per character
int TextHeight(std::string_view text);  // 8 * charSize

// Saved-image format: width-1 and height-1 as 16-bit little-endian words, then
// the rows top to bottom, one palette index per pixel.
// Bytes an image of the rectangle takes (corners in any order, any part off
// the screen), or 0 (result code kGrError) when that is 65536 or more, more
// than one 64 KB block can hold.
uint32_t ImageSize(int left, int top, int right, int bottom);
// Copies the rectangle into `image` (at least ImageSize bytes; nothing is
// written to a smaller one); pixels outside the screen read as 0.
void GetImage(int left, int top, int right, int bottom, std::span<uint8_t> image);
// Puts an image with its top-left corner at (left, top), copying every pixel
// that falls on the screen. An image shorter than its header says is ignored.
void PutImage(int left, int top, std::span<const uint8_t> image);

// The screen as the display shows it, for the backends and the tests: width x
// height palette indices, row by row.
struct ScreenView {
  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;
};
ScreenView GetScreenView();
