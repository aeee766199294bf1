// Draws the bitmaps the program stores (the title strip's stripe icon and the
// About box's logo) and writes them as a C++ source in the saved-image format.
// The logo's lettering comes from the small pixel fonts below, drawn for it.
//
// Usage: imagegen <version> <output.cpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ui/stored_images.h"

namespace {

// Palette indices of the graphics mode's default palette.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kRed = 40;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kGreen = 48;
constexpr uint8_t kCyan = 52;
// The About logo's colours: the window's grey ramp, the hue circle from red to
// cyan, and a flash-pair entry that the picture engine colours.
constexpr uint8_t kRampDark = 20;
constexpr uint8_t kRampMiddle = 25;  // the About window's own colour
constexpr uint8_t kRampLight = 30;
constexpr uint8_t kHueFirst = kRed;
constexpr uint8_t kHueLast = kCyan;
constexpr uint8_t kSmallLettering = 148;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row

  Image(int w, int h, uint8_t background) : width(w), height(h), pixels(w * h, background) {}
  uint8_t& At(int x, int y) { return pixels[y * width + x]; }
};

// Row r (0 = top) holds 7 - r black pixels, eight pixels of each stripe colour
// and r black pixels: every row is the one below it moved one pixel right.
Image StripeIcon() {
  Image icon(kStripeIconWidth, kStripeIconHeight, kBlack);
  const uint8_t stripes[] = {kRed, kYellow, kGreen, kCyan};
  for (int r = 0; r < kStripeIconHeight; ++r)
    for (int s = 0; s < 4; ++s)
      for (int i = 0; i < 8; ++i) icon.At(7 - r + 8 * s + i, r) = stripes[s];
  return icon;
}

// clang-format off
// Capitals of the program's name, 5 x 7.
const std::map<char, std::vector<std::string>> kLargeGlyphs = {
  {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
  {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
  {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
  {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
  {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
  {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
  {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
};
// The version's characters, 3 x 5 (the point 1 x 5).
const std::map<char, std::vector<std::string>> kSmallGlyphs = {
  {'v', {"...", "#.#", "#.#", "#.#", ".#."}},
  {'.', {".", ".", ".", ".", "#"}},
  {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
  {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
  {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
  {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
  {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
};
// clang-format on

constexpr int kLogoWidth = kAboutLogoWidth;
constexpr int kLogoHeight = kAboutLogoHeight;

// A mask of lettering: which pixels a text in one of the fonts above covers,
// each font pixel drawn as a scaleX x scaleY block, `gap` pixels between letters.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<bool> set;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && set[y * width + x];
  }
};

bool Letters(const std::map<char, std::vector<std::string>>& font, const std::string& text,
             int scaleX, int scaleY, int gap, Mask& mask) {
  mask = Mask{};
  for (char c : text) {
    auto glyph = font.find(c);
    if (glyph == font.end()) return false;
    mask.width += static_cast<int>(glyph->second[0].size()) * scaleX + (mask.width ? gap : 0);
    mask.height = std::max(mask.height, static_cast<int>(glyph->second.size()) * scaleY);
  }
  mask.set.assign(mask.width * mask.height, false);
  int left = 0;
  for (char c : text) {
    const std::vector<std::string>& rows = font.at(c);
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t col = 0; col < rows[r].size(); ++col)
        if (rows[r][col] == '#')
          for (int dy = 0; dy < scaleY; ++dy)
            for (int dx = 0; dx < scaleX; ++dx)
              mask.set[(r * scaleY + dy) * mask.width + left + col * scaleX + dx] = true;
    left += static_cast<int>(rows[0].size()) * scaleX + gap;
  }
  return true;
}

// The hue for column x of a span: red at its left end, cyan at its right.
uint8_t HueAt(int x, int left, int right) {
  const int steps = kHueLast - kHueFirst;
  return static_cast<uint8_t>(kHueFirst +
                              ((x - left) * steps * 2 + (right - left)) / (2 * (right - left)));
}

// The program's name in large capitals coloured along the hue circle, outlined
// in light grey with a dark shadow; a hue rule under it; the version in small
// lettering. The background is the About window's grey, so the logo blends in.
bool AboutLogo(const std::string& version, Image& logo) {
  logo = Image(kLogoWidth, kLogoHeight, kRampMiddle);
  Mask name, small;
  if (!Letters(kLargeGlyphs, "VELONYX", 2, 3, 3, name) ||
      !Letters(kSmallGlyphs, "v" + version, 2, 2, 2, small))
    return false;
  const int nameLeft = (kLogoWidth - name.width) / 2, nameTop = 4;
  const int nameRight = nameLeft + name.width - 1;
  auto nearLetter = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (name.At(x + dx, y + dy)) return true;
    return false;
  };
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; ++x) {
      const int mx = x - nameLeft, my = y - nameTop;
      if (name.At(mx, my))
        logo.At(x, y) = HueAt(x, nameLeft, nameRight);
      else if (nearLetter(mx, my))
        logo.At(x, y) = kRampLight;
      else if (nearLetter(mx - 1, my - 1))
        logo.At(x, y) = kRampDark;  // the outline's shadow, one pixel right and down
    }
  const int ruleTop = nameTop + name.height + 5;
  for (int x = nameLeft; x <= nameRight; ++x) logo.At(x, ruleTop) = HueAt(x, nameLeft, nameRight);
  const int smallLeft = (kLogoWidth - small.width) / 2, smallTop = ruleTop + 5;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      if (small.At(x, y)) {
        logo.At(smallLeft + x + 1, smallTop + y + 1) = kRampDark;
      }
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      if (small.At(x, y)) logo.At(smallLeft + x, smallTop + y) = kSmallLettering;
  return smallTop + small.height + 1 < kLogoHeight && nameLeft > 1;
}

// The image as a definition of `name` in the saved-image format.
std::string Definition(const char* name, const Image& image) {
  std::vector<uint8_t> bytes(kImageHeaderBytes + image.pixels.size());
  bytes[0] = static_cast<uint8_t>((image.width - 1) & 0xFF);
  bytes[1] = static_cast<uint8_t>((image.width - 1) >> 8);
  bytes[2] = static_cast<uint8_t>((image.height - 1) & 0xFF);
  bytes[3] = static_cast<uint8_t>((image.height - 1) >> 8);
  std::copy(image.pixels.begin(), image.pixels.end(), bytes.begin() + kImageHeaderBytes);
  std::string out =
      "const std::array<uint8_t, " + std::to_string(bytes.size()) + "> " + name + " = {\n";
  // The header on its own line, then one line per image row.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const bool lineStart =
        i == 0 || (i >= kImageHeaderBytes && (i - kImageHeaderBytes) % image.width == 0);
    if (lineStart) out += "    ";
    out += std::to_string(bytes[i]) + ",";
    const bool lineEnd = i + 1 == kImageHeaderBytes ||
                         (i >= kImageHeaderBytes && (i + 1 - kImageHeaderBytes) % image.width == 0);
    out += lineEnd ? "\n" : " ";
  }
  return out + "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: imagegen <version> <output.cpp>\n");
    return 2;
  }
  Image logo(0, 0, 0);
  if (!AboutLogo(argv[1], logo)) {
    std::fprintf(stderr, "imagegen: the version %s does not fit the logo's lettering\n", argv[1]);
    return 1;
  }
  std::string out =
      "// Generated by tools/imagegen.cpp. Do not edit.\n"
      "#include \"ui/stored_images.h\"\n\n";
  out += Definition("kStripeIcon", StripeIcon());
  out += Definition("kAboutLogo", logo);
  FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "imagegen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
