// The picture last loaded as the window shows it, for the PNG and GIF
// outputs: screen codes through the display's palette, colours expanded from
// 6 to 8 bits, both FLASH phases, every picture pixel an N x N block.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/engine.h"
#include "platform/palette.h"

struct Rgb8 {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb8&) const = default;
};

// Frames sharing one colour table; pixel indices row by row.
struct IndexedFrames {
  int width = 0;
  int height = 0;
  std::vector<Rgb8> colours;                 // at most 256, each distinct
  std::vector<std::vector<uint8_t>> frames;  // one (still) or two (FLASH phases)
};

// 256 x 192 screen codes (palette indices) row by row, as the readers draw them.
using ScreenCodes = std::array<uint8_t, kPictureWidth * kPictureHeight>;

// The still picture's codes: the picture buffer, lowered to entries
// 0x60-0x6F for a 16-colour BMP as its reader draws it.
void StillScreenCodes(ScreenCodes& codes);
// The same for any picture (x*192 + y), every code lowered by `shift` (0 or
// 0x10 for a 16-colour BMP).
void StillScreenCodes(std::span<const uint8_t, kPictureBytes> picture, uint8_t shift,
                      ScreenCodes& codes);

// Builds the frames of `codes` seen through each palette in turn (one per
// phase), scaled by whole blocks. Phases that look alike collapse into one
// frame, so a picture without visible FLASH gives a still.
void BuildFrames(const ScreenCodes& codes, std::span<const PaletteBytes> phases, int scale,
                 IndexedFrames& out);
// The same for a picture of any size (codes row by row, width x height).
void BuildFrames(std::span<const uint8_t> codes, int width, int height,
                 std::span<const PaletteBytes> phases, int scale, IndexedFrames& out);
