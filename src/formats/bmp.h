// The 256x192 Windows bitmaps the program reads (2 and 16 colours) and writes
// (16 colours): their layout, the header tests and row decoder, and the
// encoder of the 16-colour file, all over bytes in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/formats.h"
#include "formats/picture_file.h"
#include "picture/engine.h"
#include "platform/palette.h"

// clang-format off
constexpr size_t   kBmpHeadersBytes   = 54;   // 14-byte file header + 40-byte information header
constexpr size_t   kBmpQuadBytes      = 4;    // blue, green, red, reserved
constexpr int      kBmp16Colours      = 16;
constexpr int      kBmp2Colours       = 2;
constexpr size_t   kBmp16QuadsBytes   = kBmp16Colours * kBmpQuadBytes;   // 64
constexpr size_t   kBmp16PixelOffset  = kBmpHeadersBytes + kBmp16QuadsBytes;  // 118
constexpr size_t   kBmp16RowBytes     = 128;  // 256 pixels at 4 bits
constexpr size_t   kBmp2RowBytes      = 32;   // 256 pixels at 1 bit
constexpr size_t   kBmp16PixelBytes   = kBmp16RowBytes * kPictureHeight;  // 24576
// clang-format on

// Only the two sizes are read, never with a Hobeta header.
inline constexpr std::array<uint32_t, 2> kBmpSizes = {kBmp2Size, kBmp16Size};
inline constexpr PictureFileRule kBmpFileRule = {kBmpSizes, kBmpSizes};

// What the header tests found out about an accepted file.
struct BmpLayout {
  int bitsPerPixel = 4;      // 4 or 1, from the header
  int quadCount = 16;        // 16 for a 24694-byte file, 2 for a 6206-byte one
  size_t rowBytes = 128;     // 128 at 4 bits, 32 at 1 bit
  size_t pixelOffset = 118;  // rows follow the palette directly: 118 or 62
};

// Header tests on the bytes of a file of `fileSize` bytes: "BM", width 256,
// height 192 (bottom row first), 4 or 1 bits per pixel, no compression, and a
// size of 24694 or 6206. The palette size follows the file size, the depth the
// header. False for anything else, including fewer bytes than the headers.
bool CheckBmpHeader(std::span<const uint8_t> file, uint32_t fileSize, BmpLayout& layout);

// Decodes the 192 rows of an accepted file into base codes 0x70-0x7F. Bytes
// past the end of `file` count as 0, so a file shorter than its rows decodes
// without reading outside it.
void DecodeBmpRows(std::span<const uint8_t> file, const BmpLayout& layout,
                   std::span<uint8_t, kPictureBytes> picture);

// The headers and palette of a written 16-colour BMP (bytes 0-117).
void EncodeBmp16Headers(std::span<const uint8_t, kBmp16QuadsBytes> quads,
                        std::span<uint8_t, kBmp16PixelOffset> out);
// The whole 24694-byte file of the picture with these 16 quads.
void EncodeBmp16(std::span<const uint8_t, kPictureBytes> picture,
                 std::span<const uint8_t, kBmp16QuadsBytes> quads,
                 std::span<uint8_t, kBmp16Size> file);

// The 16 quads of palette entries firstEntry..firstEntry+15 (0x60 or 0x70):
// each 6-bit component times 4, reserved bytes 0.
void QuadsFromPalette(std::span<const uint8_t, kPaletteBytes> palette, uint8_t firstEntry,
                      std::span<uint8_t, kBmp16QuadsBytes> quads);

// The palette transfers of the reader and the writer, through the palette of
// the display (defined beside LoadBmp and WriteBmp16).
// Sets palette entries 0x60 + i to the 6-bit form (component div 4) of quad i,
// for every whole quad given (at most 16).
void LoadBmpPalette(std::span<const uint8_t> quads);
// The 16 quads a written BMP carries: entries 0x60-0x6F when the picture shown
// is a 16-colour BMP, 0x70-0x7F otherwise.
void GetBmpPalette(std::span<uint8_t, kBmp16QuadsBytes> quads);
