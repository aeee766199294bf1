// Draws the program's desktop icon from the About logo: the logo on a small
// grey window with the black title strip and the stripe icon, as the About
// box shows it, in the colours the window shows (the default palette with
// the picture engine's entries). Written as RGBA PNG files at 128 pixels
// (every logo pixel one icon pixel) and at 48 (the same drawn at 144 and
// averaged over 3 x 3 blocks).
//
// With a third file, also writes both sizes as a C++ table of RGBA bytes that
// the window sets as its icon.
//
// Usage: icongen <icon-128.png> <icon-48.png> [<window-icon.cpp>]
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "picture/options.h"
#include "platform/palette.h"
#include "ui/stored_images.h"

namespace {

// Palette indices of the About window (the graphics mode's default palette).
constexpr uint8_t kWindowGrey = 25;
constexpr uint8_t kBevelLight = 30;
constexpr uint8_t kBevelDark = 20;
constexpr uint8_t kTitleStrip = 0;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Canvas {
  int size = 0;
  std::vector<Rgba> pixels;
  explicit Canvas(int s) : size(s), pixels(static_cast<size_t>(s) * s) {}
  Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * size + x]; }
};

PaletteBytes ShownPalette() {
  DacWrite(0, DefaultVgaPalette());
  BuildPalette();  // the engine's entries, the logo's small lettering among them
  PaletteBytes palette;
  DacReadAll(palette);
  return palette;
}

Rgba Colour(const PaletteBytes& palette, uint8_t index) {
  return {Expand6To8(palette[3 * index]), Expand6To8(palette[3 * index + 1]),
          Expand6To8(palette[3 * index + 2]), 255};
}

// Copies an image in the saved-image format with its top-left corner at (x, y).
void PutImage(Canvas& canvas, const PaletteBytes& palette, const uint8_t* image, int x, int y) {
  const int width = image[0] + 256 * image[1] + 1, height = image[2] + 256 * image[3] + 1;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      canvas.At(x + col, y + row) = Colour(palette, image[kImageHeaderBytes + row * width + col]);
}

// Inside a square with corners rounded by `radius`.
bool Inside(int x, int y, int size, int radius) {
  const int cx = std::clamp(x, radius, size - 1 - radius);
  const int cy = std::clamp(y, radius, size - 1 - radius);
  const int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

Canvas DrawIcon(const PaletteBytes& palette, int size) {
  Canvas canvas(size);
  const int radius = size / 8;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (!Inside(x, y, size, radius)) continue;
      // A bevel as the program's windows have: light above and left, dark below and right.
      const bool edge = !Inside(x - 2, y - 2, size - 4, radius) || !Inside(x, y, size - 2, radius);
      uint8_t index = kWindowGrey;
      if (edge) index = (x + y < size) ? kBevelLight : kBevelDark;
      canvas.At(x, y) = Colour(palette, index);
    }
  // The title strip with the stripe icon at its right end.
  const int stripTop = size / 6, stripHeight = kStripeIconHeight + 4;
  for (int y = stripTop; y < stripTop + stripHeight; ++y)
    for (int x = 4; x < size - 4; ++x) canvas.At(x, y) = Colour(palette, kTitleStrip);
  PutImage(canvas, palette, kStripeIcon.data(), size - 6 - kStripeIconWidth, stripTop + 2);
  // The logo centred in the window below the strip.
  const int below = stripTop + stripHeight;
  PutImage(canvas, palette, kAboutLogo.data(), (size - kAboutLogoWidth) / 2,
           below + (size - below - kAboutLogoHeight) / 2 - size / 20);
  return canvas;
}

// Each output pixel the average of a factor x factor block, weighted by alpha.
Canvas Shrink(const Canvas& big, int factor) {
  Canvas small(big.size / factor);
  for (int y = 0; y < small.size; ++y)
    for (int x = 0; x < small.size; ++x) {
      unsigned r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const Rgba& p =
              big.pixels[static_cast<size_t>(y * factor + dy) * big.size + x * factor + dx];
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      if (a == 0) continue;
      small.At(x, y) = {static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a),
                        static_cast<uint8_t>(b / a), static_cast<uint8_t>(a / (factor * factor))};
    }
  return small;
}

bool WritePng(const Canvas& canvas, const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.size);
  image.height = static_cast<png_uint_32>(canvas.size);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path, 0, canvas.pixels.data(), 0, nullptr) != 0;
}

// Both icons as RGBA rows, 128 first, for the window's _NET_WM_ICON.
bool WriteIconTable(const Canvas& large, const Canvas& small, const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) return false;
  std::fprintf(out, "// Drawn by tools/icongen.cpp; do not edit.\n");
  std::fprintf(out, "#include \"platform/sdl/sdl_window_icon.h\"\n\n");
  std::fprintf(out, "const int kWindowIconLargeSize = %d;\n", large.size);
  std::fprintf(out, "const int kWindowIconSmallSize = %d;\n", small.size);
  const std::array<std::pair<const Canvas*, const char*>, 2> icons = {
      {{&large, "kWindowIconLarge"}, {&small, "kWindowIconSmall"}}};
  for (const auto& [canvas, name] : icons) {
    std::fprintf(out, "const unsigned char %s[] = {", name);
    size_t n = 0;
    for (const Rgba& p : canvas->pixels)
      for (uint8_t v : {p.r, p.g, p.b, p.a})
        std::fprintf(out, "%s%u,", n++ % 24 == 0 ? "\n  " : "", static_cast<unsigned>(v));
    std::fprintf(out, "\n};\n");
  }
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: icongen <icon-128.png> <icon-48.png> [<window-icon.cpp>]\n");
    return 2;
  }
  const PaletteBytes palette = ShownPalette();
  const Canvas large = DrawIcon(palette, 128);
  const Canvas small = Shrink(DrawIcon(palette, 144), 3);
  if (!WritePng(large, argv[1]) || !WritePng(small, argv[2]) ||
      (argc == 4 && !WriteIconTable(large, small, argv[3]))) {
    std::fprintf(stderr, "icongen: cannot write the icons\n");
    return 1;
  }
  return 0;
}
