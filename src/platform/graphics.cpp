// The graphics kernel over an indexed framebuffer. The backend shows the
// framebuffer; everything the program draws goes through here.
#include "platform/graphics.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/font.h"
#include "platform/palette.h"
#include "platform/screen_changes.h"

namespace {

struct GraphicsState {
  bool active = false;
  int16_t mode = kMode640x480;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  ChangeMap changes;         // what the display has not shown yet
  bool toldBackend = false;  // the backend knows the screen changed since it last took the changes
  uint8_t color = 15;
  FillSettings fill;
  TextSettings text;
  int lastResult = kGrOk;
  std::string lastMessage;
};

// One 64 KB block: the most an image (header included) may take is one less.
constexpr uint64_t kImageBlock = 0x10000;

// At namespace scope rather than a function-local static: PutPixel runs once
// per screen pixel of every picture, and the local static's guard shows there.
GraphicsState graphicsState;

inline GraphicsState& Gfx() {
  return graphicsState;
}

// Tells the backend once per frame, not once per pixel, that there is
// something to present.
inline void ScreenChanged(GraphicsState& g) {
  if (g.toldBackend) return;
  g.toldBackend = true;
  MarkScreenDirty();
}

bool ModeSize(int16_t mode, int& width, int& height) {
  // clang-format off
  switch (mode) {
    case kMode640x480:  width = 640;  height = 480; return true;
    case kMode800x600:  width = 800;  height = 600; return true;
    case kMode1024x768: width = 1024; height = 768; return true;
    default: return false;
  }
  // clang-format on
}

void ResetState(GraphicsState& g) {
  g.color = 15;
  g.fill = FillSettings{};
  g.text = TextSettings{};
}

// A fresh screen in `mode`: all colour 0, default drawing state and palette.
void EnterMode(GraphicsState& g, int16_t mode, int width, int height) {
  g.mode = mode;
  g.width = width;
  g.height = height;
  g.pixels.assign(static_cast<size_t>(width) * height, 0);
  ResetChangeMap(g.changes, width, height);
  g.toldBackend = false;  // a new screen: the backend is told again
  ResetState(g);
  DacWrite(0, DefaultVgaPalette());
  ScreenChanged(g);
}

// step * rise / run rounded to the nearest whole number, halves away from zero,
// for 0 <= step <= run and |rise| <= run. Coordinates are 32-bit, so run is
// below 2^32 and the product of the magnitudes fits 64 unsigned bits; the
// rounding works on the remainder, which cannot overflow either.
int64_t ScaledStep(int64_t step, int64_t rise, int64_t run) {
  const uint64_t product = static_cast<uint64_t>(step) * static_cast<uint64_t>(rise < 0 ? -rise : rise);
  const uint64_t divisor = static_cast<uint64_t>(run);
  uint64_t magnitude = product / divisor;
  if (2 * (product % divisor) >= divisor) ++magnitude;
  const int64_t scaled = static_cast<int64_t>(magnitude);
  return rise < 0 ? -scaled : scaled;
}

inline void Plot(GraphicsState& g, int64_t x, int64_t y, uint8_t color) {
  if (x < 0 || y < 0 || x >= g.width || y >= g.height) return;
  g.pixels[static_cast<size_t>(y) * g.width + x] = color;
  MarkChangedPixel(g.changes, static_cast<int>(x), static_cast<int>(y));
}

// Fills a rectangle already ordered (left <= right, top <= bottom), clipped.
void FillRect(GraphicsState& g, int left, int top, int right, int bottom, uint8_t color) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, g.width - 1);
  bottom = std::min(bottom, g.height - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = g.pixels.data() + static_cast<size_t>(y) * g.width;
    std::fill(row + left, row + right + 1, color);
  }
  MarkChangedRect(g.changes, left, top, right, bottom);
  ScreenChanged(g);
}

}  // namespace

int InitGraph(int16_t mode) {
  GraphicsState& g = Gfx();
  ConsoleFlush();
  if (g.active) return SetGraphMode(mode) ? kGrOk : g.lastResult;
  int width = 0, height = 0;
  if (!ModeSize(mode, width, height)) {
    g.lastResult = kGrInvalidMode;
    return g.lastResult;
  }
  std::string message;
  if (!BackendOpen(width, height, message)) {
    g.lastResult = kGrNotDetected;
    g.lastMessage = message;
    return g.lastResult;
  }
  g.active = true;
  g.lastMessage.clear();
  EnterMode(g, mode, width, height);
  BackendStartTicks();
  g.lastResult = kGrOk;
  return kGrOk;
}

int GraphResult() {
  int result = Gfx().lastResult;
  Gfx().lastResult = kGrOk;
  return result;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case kGrOk:
      return "No error";
    case kGrNoInitGraph:
      return "Graphics not initialized";
    case kGrNotDetected:
      return Gfx().lastMessage.empty() ? "Graphics hardware not detected" : Gfx().lastMessage;
    case kGrInvalidMode:
      return "Invalid graphics mode for selected driver";
    default:
      return "Graphics error";
  }
}

bool SetGraphMode(int16_t mode) {
  GraphicsState& g = Gfx();
  int width = 0, height = 0;
  if (!g.active) {
    g.lastResult = kGrNoInitGraph;
    return false;
  }
  if (!ModeSize(mode, width, height)) {
    g.lastResult = kGrInvalidMode;
    return false;
  }
  BackendResize(width, height);
  EnterMode(g, mode, width, height);
  return true;
}

void CloseGraph() {
  GraphicsState& g = Gfx();
  if (!g.active) return;
  BackendStopTicks();
  BackendClose();
  g.active = false;
  g.pixels.clear();
  g.width = g.height = 0;
  ResetChangeMap(g.changes, 0, 0);
}

bool GraphicsActive() {
  return Gfx().active;
}
int16_t GetGraphMode() {
  return Gfx().mode;
}

void ClearDevice() {
  GraphicsState& g = Gfx();
  std::fill(g.pixels.begin(), g.pixels.end(), 0);
  MarkWholeScreenChanged(g.changes);
  ScreenChanged(g);
}

int GetMaxX() {
  return Gfx().width - 1;
}
int GetMaxY() {
  return Gfx().height - 1;
}

void SetColor(uint8_t color) {
  Gfx().color = color;
}
uint8_t GetColor() {
  return Gfx().color;
}

void SetFillStyle(uint8_t pattern, uint8_t color) {
  Gfx().fill = FillSettings{pattern, color};
}
FillSettings GetFillSettings() {
  return Gfx().fill;
}

TextSettings GetTextSettings() {
  return Gfx().text;
}
void SetTextSettings(const TextSettings& settings) {
  SetTextStyle(settings.font, settings.direction, settings.charSize);
  SetTextJustify(settings.horiz, settings.vert);
}

SavedDrawingState SaveDrawingState() {
  return {GetColor(), GetTextSettings(), GetFillSettings()};
}

void RestoreDrawingState(const SavedDrawingState& state) {
  SetColor(state.colour);
  SetTextSettings(state.text);
  SetFillStyle(state.fill.pattern, state.fill.color);
}

void SetTextJustify(uint8_t horiz, uint8_t vert) {
  // Justifications run 0..2 on both axes; anything else leaves them as they were.
  if (horiz > kRightText || vert > kTopText) {
    Gfx().lastResult = kGrError;
    return;
  }
  Gfx().text.horiz = horiz;
  Gfx().text.vert = vert;
}

void SetTextStyle(uint8_t font, uint8_t direction, uint8_t charSize) {
  TextSettings& t = Gfx().text;
  t.font = font;
  t.direction = direction;
  t.charSize = std::clamp<uint8_t>(charSize, 1, 3);
}

void Bar(int left, int top, int right, int bottom) {
  GraphicsState& g = Gfx();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  uint8_t color = g.fill.pattern == kEmptyFill ? 0 : g.fill.color;
  FillRect(g, left, top, right, bottom, color);
}

void Line(int x1, int y1, int x2, int y2) {
  GraphicsState& g = Gfx();
  if (y1 == y2) {
    FillRect(g, std::min(x1, x2), y1, std::max(x1, x2), y1, g.color);
    return;
  }
  if (x1 == x2) {
    FillRect(g, x1, std::min(y1, y2), x1, std::max(y1, y2), g.color);
    return;
  }
  // One pixel per step of the longer (major) axis, walked from its lower end,
  // and only over the steps that fall on the screen, so any length is cheap.
  const bool xMajor = std::abs(int64_t{x2} - x1) >= std::abs(int64_t{y2} - y1);
  int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;  // major, minor of the first point
  int64_t a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int64_t n = a2 - a1, d = b2 - b1;
  const int64_t limit = (xMajor ? g.width : g.height) - 1;
  for (int64_t a = std::max<int64_t>(a1, 0); a <= std::min(a2, limit); ++a) {
    const int64_t b = b1 + ScaledStep(a - a1, d, n);
    if (xMajor)
      Plot(g, a, b, g.color);
    else
      Plot(g, b, a, g.color);
  }
  ScreenChanged(g);
}

void PutPixel(int x, int y, uint8_t color) {
  GraphicsState& g = Gfx();
  if (x < 0 || y < 0 || x >= g.width || y >= g.height) return;
  g.pixels[static_cast<size_t>(y) * g.width + x] = color;
  MarkChangedPixel(g.changes, x, y);
  ScreenChanged(g);
}

uint8_t GetPixel(int x, int y) {
  const GraphicsState& g = Gfx();
  if (x < 0 || y < 0 || x >= g.width || y >= g.height) return 0;
  return g.pixels[static_cast<size_t>(y) * g.width + x];
}

int TextWidth(std::string_view text) {
  return static_cast<int>(text.size()) * 8 * Gfx().text.charSize;
}

int TextHeight(std::string_view) {
  return 8 * Gfx().text.charSize;
}

void OutTextXY(int x, int y, std::string_view text) {
  GraphicsState& g = Gfx();
  const int64_t size = g.text.charSize;
  // Wide integers throughout: a caller may place text anywhere, and the
  // justification and glyph offsets must not overflow at the int extremes.
  const int64_t width = static_cast<int64_t>(text.size()) * 8 * size, height = 8 * size;
  int64_t left = x, top = y;
  if (g.text.horiz == kCenterText) left -= width / 2;
  if (g.text.horiz == kRightText) left -= width;
  if (g.text.vert == kCenterText) top -= height / 2;
  if (g.text.vert == kBottomText) top -= height;
  if (top >= g.height || top + height <= 0) return;
  auto clampX = [&g](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1, g.width)); };
  auto clampY = [&g](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1, g.height)); };
  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t cx = left + static_cast<int64_t>(i) * 8 * size;
    if (cx >= g.width) break;
    if (cx + 8 * size <= 0) continue;
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
    for (int64_t row = 0; row < 8; ++row)
      for (int64_t col = 0; col < 8; ++col)
        if (glyph[row] & (0x80 >> col))
          FillRect(g, clampX(cx + col * size), clampY(top + row * size),
                   clampX(cx + col * size + size - 1), clampY(top + row * size + size - 1),
                   g.color);
  }
  ScreenChanged(g);
}

uint32_t ImageSize(int left, int top, int right, int bottom) {
  const uint64_t w = static_cast<uint64_t>(std::abs(int64_t{right} - left)) + 1;
  const uint64_t h = static_cast<uint64_t>(std::abs(int64_t{bottom} - top)) + 1;
  // Compared before multiplying, so that no product can overflow.
  if (w > kImageBlock || h > kImageBlock || 4 + w * h >= kImageBlock) {
    Gfx().lastResult = kGrError;
    return 0;
  }
  return static_cast<uint32_t>(4 + w * h);
}

void GetImage(int left, int top, int right, int bottom, std::span<uint8_t> image) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int64_t w = int64_t{right} - left + 1, h = int64_t{bottom} - top + 1;
  if (w > 0x10000 || h > 0x10000 || image.size() < 4 + static_cast<uint64_t>(w * h)) return;
  image[0] = static_cast<uint8_t>((w - 1) & 0xFF);
  image[1] = static_cast<uint8_t>((w - 1) >> 8);
  image[2] = static_cast<uint8_t>((h - 1) & 0xFF);
  image[3] = static_cast<uint8_t>((h - 1) >> 8);
  size_t i = 4;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) image[i++] = GetPixel(x, y);
}

void PutImage(int left, int top, std::span<const uint8_t> image) {
  if (image.size() < 4) return;
  GraphicsState& g = Gfx();
  const int64_t w = (image[0] | (image[1] << 8)) + 1;
  const int64_t h = (image[2] | (image[3] << 8)) + 1;
  if (image.size() < 4 + static_cast<uint64_t>(w * h)) return;
  // The part of the image that lies on the screen, in image coordinates.
  const int64_t x0 = std::max<int64_t>(0, -int64_t{left});
  const int64_t x1 = std::min<int64_t>(w, g.width - int64_t{left});
  const int64_t y0 = std::max<int64_t>(0, -int64_t{top});
  const int64_t y1 = std::min<int64_t>(h, g.height - int64_t{top});
  if (x0 >= x1 || y0 >= y1) return;
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t* src = image.data() + 4 + y * w + x0;
    uint8_t* dest = g.pixels.data() + (top + y) * g.width + left + x0;
    std::copy(src, src + (x1 - x0), dest);
  }
  MarkChangedRect(g.changes, static_cast<int>(left + x0), static_cast<int>(top + y0),
                  static_cast<int>(left + x1 - 1), static_cast<int>(top + y1 - 1));
  ScreenChanged(g);
}

ScreenView GetScreenView() {
  const GraphicsState& g = Gfx();
  return ScreenView{g.width, g.height, g.pixels.data()};
}

void TakeScreenChanges(ShownPalette& shown, ScreenChanges& changes) {
  GraphicsState& g = Gfx();
  PaletteBytes now;
  DacReadAll(now);
  if (!shown.valid) MarkWholeScreenChanged(g.changes);
  DropUnchangedTiles(g.changes, g.pixels.data());
  if (shown.valid) MarkRecolouredTiles(g.changes, g.pixels.data(), ChangedEntries(shown.dac, now));
  shown.dac = now;
  shown.valid = true;
  changes.whole = TakeChangedAreas(g.changes, changes.areas, changes.rows);
  g.toldBackend = false;
  if (g.pixels.empty()) {
    changes.whole = false;
    changes.areas.clear();
    changes.rows.clear();
  }
}
