// Pictures built in code for the reader and engine tests: SCR files from a
// pixel and an attribute function, XPC/XPV planes from a colour function, and
// a fixture with a 640x480 headless screen, the engine running and a temporary
// drive C: made current.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "formats/bmp_fixture.h"
#include "platform/palette.h"

// Spectrum colour number to base code, written out from the colour table so
// that the tests do not take it from the code under test.
// clang-format off
constexpr std::array<uint8_t, 16> kBase = {0x70, 0x71, 0x74, 0x75, 0x72, 0x73, 0x76, 0x77,
                                           0x78, 0x79, 0x7C, 0x7D, 0x7A, 0x7B, 0x7E, 0x7F};
// clang-format on

using Rgb = std::array<uint8_t, 3>;

// Offset of the bitmap byte holding row y, byte column j in Spectrum screen
// order (also the XPC row order).
int ScreenOffset(int y, int j);

// 6912 bytes: bit set where ink(x, y), attribute attr(row, column) per cell.
Bytes MakeScr(const std::function<bool(int x, int y)>& ink,
              const std::function<uint8_t(int row, int column)>& attr);
// A pattern in which neighbouring pixels, lines and cells differ, so a pixel
// taken from the wrong byte, bit or line shows.
bool InkPattern(int x, int y);

// Three planes (red, green, blue) of colour(x, y) in 0..7, rows in Spectrum
// order (XPC) or plain order (XPV).
Bytes MakePlanes(const std::function<uint8_t(int x, int y)>& colour, bool spectrumOrder);

// Bytes of any length from a fixed seed.
Bytes RandomBytes(size_t size, uint32_t seed);

// The reader tests' fixture: no third-start hook, flash count at 0.
class ReaderTest : public PictureScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};
