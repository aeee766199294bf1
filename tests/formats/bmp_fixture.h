// Helpers for the BMP and writer tests: bitmaps built byte by byte with any
// header field set as a test needs, and a fixture with a 640x480 headless
// screen, the picture engine running and a temporary drive C: made current.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "support/temp_drive.h"

using Bytes = std::vector<uint8_t>;

// Header fields of a built bitmap; the defaults make a valid 16-colour file.
struct BmpSpec {
  char signature[2] = {'B', 'M'};
  uint32_t width = 256;
  int32_t height = 192;
  uint16_t bitsPerPixel = 4;
  uint32_t compression = 0;
  int quadCount = 16;          // quads written after the headers
  uint32_t pixelOffset = 118;  // the offset field (the reader must not use it)
  size_t padTo = 0;            // file size to pad to with 0xA5 bytes (0: none)
};

// Pixel value (palette index 0-15, or 0/1 at one bit) of picture pixel (x, y).
using PixelFn = std::function<uint8_t(int x, int y)>;

// A bitmap with `spec`'s header fields, quads from `quads` (4 bytes each) and
// rows bottom first, packed at the header's depth (4 or 1 bits).
Bytes MakeBmp(const BmpSpec& spec, const Bytes& quads, const PixelFn& pixel);

// 16 quads whose blue, green and red differ from one another and between
// entries, with reserved bytes of 0x55 (never copied by a reader).
Bytes DistinctQuads();

Bytes ReadHostFile(const std::filesystem::path& path);
PaletteBytes CurrentPalette();
// The palette entry as red, green, blue.
std::array<uint8_t, 3> Entry(const PaletteBytes& palette, int index);

class PictureScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<TempDrive> drive;
};
