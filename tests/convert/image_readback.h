// Reading the converter's PNG and GIF files back with libpng and giflib, and
// the colours the window shows for a picture, to compare them with.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Rgb = std::array<uint8_t, 3>;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct PngInfo {
  RgbImage image;
  int colourType = -1;
  int bitDepth = 0;
  int paletteSize = 0;
};
bool ReadPng(const std::filesystem::path& path, PngInfo& info);

struct GifFrame {
  RgbImage image;
  int delayCentiseconds = -1;  // -1: no graphics control block
};
struct GifInfo {
  std::vector<GifFrame> frames;
  bool loopsForever = false;  // the application extension with a loop count of 0
};
bool ReadGif(const std::filesystem::path& path, GifInfo& info);

// The picture the viewer shows for `dosName` at scale 1 with the start values
// of the display options, after `flashTicks` timer ticks: 256 x 192, or the
// whole of a larger one.
RgbImage ViewerColours(const std::string& dosName, int flashTicks = 0);

// `picture` with each pixel made a scale x scale block.
RgbImage Scaled(const RgbImage& picture, int scale);
