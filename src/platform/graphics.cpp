// The graphics kernel over an indexed framebuffer. The backend shows the
// framebuffer; everything the program draws goes through here.
#include "platform/graphics.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/palette.h"

namespace {

struct GraphicsState {
  bool active = false;
  int16_t mode = kMode640x480;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t color = 15;
  FillSettings fill;
  TextSettings text;
  int lastResult = kGrOk;
  std::string lastMessage;
};

GraphicsState& Gfx() {
  static GraphicsState state;
  return state;
}

bool ModeSize(int16_t mode, int& width, int& height) {
  switch (mode) {
    case kMode640x480: width = 640; height = 480; return true;
    case kMode800x600: width = 800; height = 600; return true;
    case kMode1024x768: width = 1024; height = 768; return true;
    default: return false;
  }
}

void ResetState(GraphicsState& g) {
  g.color = 15;
  g.fill = FillSettings{};
  g.text = TextSettings{};
}

void LoadDefaultPalette() {
  const PaletteBytes& p = DefaultVgaPalette();
  DacWrite(0, p);
}

inline void Plot(GraphicsState& g, int x, int y, uint8_t color) {
  if (x < 0 || y < 0 || x >= g.width || y >= g.height) return;
  g.pixels[static_cast<size_t>(y) * g.width + x] = color;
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
  MarkScreenDirty();
}

}  // namespace

int InitGraph(int16_t mode) {
  GraphicsState& g = Gfx();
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
  g.mode = mode;
  g.width = width;
  g.height = height;
  g.pixels.assign(static_cast<size_t>(width) * height, 0);
  ResetState(g);
  LoadDefaultPalette();
  MarkScreenDirty();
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
    case kGrOk: return "No error";
    case kGrNotDetected:
      return Gfx().lastMessage.empty() ? "Graphics hardware not detected" : Gfx().lastMessage;
    case kGrInvalidMode: return "Invalid graphics mode for selected driver";
    default: return "Graphics error";
  }
}

bool SetGraphMode(int16_t mode) {
  GraphicsState& g = Gfx();
  int width = 0, height = 0;
  if (!g.active || !ModeSize(mode, width, height)) {
    g.lastResult = kGrInvalidMode;
    return false;
  }
  g.mode = mode;
  g.width = width;
  g.height = height;
  g.pixels.assign(static_cast<size_t>(width) * height, 0);
  ResetState(g);
  BackendResize(width, height);
  LoadDefaultPalette();
  MarkScreenDirty();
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
}

bool GraphicsActive() { return Gfx().active; }
int16_t GetGraphMode() { return Gfx().mode; }

void ClearDevice() {
  GraphicsState& g = Gfx();
  std::fill(g.pixels.begin(), g.pixels.end(), 0);
  MarkScreenDirty();
}

int GetMaxX() { return Gfx().width - 1; }
int GetMaxY() { return Gfx().height - 1; }

void SetColor(uint8_t color) { Gfx().color = color; }
uint8_t GetColor() { return Gfx().color; }

void SetFillStyle(uint8_t pattern, uint8_t color) { Gfx().fill = FillSettings{pattern, color}; }
FillSettings GetFillSettings() { return Gfx().fill; }

TextSettings GetTextSettings() { return Gfx().text; }
void SetTextSettings(const TextSettings& settings) {
  TextSettings t = settings;
  t.charSize = std::clamp<uint8_t>(t.charSize, 1, 3);
  Gfx().text = t;
}

void SetTextJustify(uint8_t horiz, uint8_t vert) {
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
  // Bresenham, both end points included.
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(g, x1, y1, g.color);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  MarkScreenDirty();
}

void PutPixel(int x, int y, uint8_t color) {
  GraphicsState& g = Gfx();
  if (x < 0 || y < 0 || x >= g.width || y >= g.height) return;
  g.pixels[static_cast<size_t>(y) * g.width + x] = color;
  MarkScreenDirty();
}

uint8_t GetPixel(int x, int y) {
  const GraphicsState& g = Gfx();
  if (x < 0 || y < 0 || x >= g.width || y >= g.height) return 0;
  return g.pixels[static_cast<size_t>(y) * g.width + x];
}

int TextWidth(std::string_view text) {
  return static_cast<int>(text.size()) * 8 * Gfx().text.charSize;
}

int TextHeight(std::string_view) { return 8 * Gfx().text.charSize; }

void OutTextXY(int x, int y, std::string_view text) {
  GraphicsState& g = Gfx();
  const int size = g.text.charSize;
  const int width = TextWidth(text), height = TextHeight(text);
  if (g.text.horiz == kCenterText) x -= width / 2;
  if (g.text.horiz == kRightText) x -= width;
  if (g.text.vert == kCenterText) y -= height / 2;
  if (g.text.vert == kBottomText) y -= height;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
    int cx = x + static_cast<int>(i) * 8 * size;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph[row] & (0x80 >> col))
          FillRect(g, cx + col * size, y + row * size, cx + col * size + size - 1,
                   y + row * size + size - 1, g.color);
  }
  MarkScreenDirty();
}

uint32_t ImageSize(int left, int top, int right, int bottom) {
  uint64_t w = static_cast<uint64_t>(std::abs(right - left)) + 1;
  uint64_t h = static_cast<uint64_t>(std::abs(bottom - top)) + 1;
  uint64_t bytes = 4 + w * h;
  return bytes > 0xFFFF ? 0 : static_cast<uint32_t>(bytes);
}

void GetImage(int left, int top, int right, int bottom, std::span<uint8_t> image) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int w = right - left + 1, h = bottom - top + 1;
  const size_t need = 4 + static_cast<size_t>(w) * h;
  if (image.size() < need || w > 0x10000 || h > 0x10000) return;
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
  const int w = (image[0] | (image[1] << 8)) + 1;
  const int h = (image[2] | (image[3] << 8)) + 1;
  if (image.size() < 4 + static_cast<size_t>(w) * h) return;
  size_t i = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Plot(g, left + x, top + y, image[i++]);
  MarkScreenDirty();
}

ScreenView GetScreenView() {
  const GraphicsState& g = Gfx();
  return ScreenView{g.width, g.height, g.pixels.data()};
}
