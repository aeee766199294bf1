/*
 * Builds test bitmaps in memory, reads files and palette entries back, and starts and stops the
 * headless screen and picture engine around a test. MakeBmp writes header fields as given,
 * unchecked against the data, so a spec can contradict the file's contents.
 */
#include "bmp_fixture.h"

#include <fstream>
#include <iterator>

#include "picture/engine.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

Bytes MakeBmp(const BmpSpec& spec, const Bytes& quads, const PixelFn& pixel) {
  // Any depth but 1 gets 4-bit rows; 256 pixels take 32 or 128 bytes, whatever width the header
  // claims.
  const size_t rowBytes = spec.bitsPerPixel == 1 ? 32 : 128;
  Bytes b(54, 0);
  b[0] = static_cast<uint8_t>(spec.signature[0]);
  b[1] = static_cast<uint8_t>(spec.signature[1]);
  Put32(b, 10, spec.pixelOffset);
  Put32(b, 14, 40);
  Put32(b, 18, spec.width);
  Put32(b, 22, static_cast<uint32_t>(spec.height));
  Put16(b, 26, 1);
  Put16(b, 28, spec.bitsPerPixel);
  Put32(b, 30, spec.compression);
  Put32(b, 38, 2835);  // resolution fields the reader ignores
  Put32(b, 42, 2835);
  // `quads` must hold at least 4 * quadCount bytes.
  for (int i = 0; i < 4 * spec.quadCount; ++i) b.push_back(quads[i]);
  // Writes 192 rows even when the header's height says 191 or -192.
  for (int y = 191; y >= 0; --y)
    for (size_t i = 0; i < rowBytes; ++i) {
      uint8_t byte = 0;
      if (spec.bitsPerPixel == 1) {
        // The leftmost pixel ends up in bit 7.
        for (int m = 0; m < 8; ++m)
          byte = static_cast<uint8_t>(byte << 1 | (pixel(8 * i + m, y) & 1));
      } else {
        byte = static_cast<uint8_t>(pixel(2 * i, y) << 4 | (pixel(2 * i + 1, y) & 0x0F));
      }
      b.push_back(byte);
    }
  Put32(b, 2, static_cast<uint32_t>(spec.padTo ? spec.padTo : b.size()));
  // A padTo below the built size cuts the file short instead of padding it.
  if (spec.padTo) b.resize(spec.padTo, 0xA5);
  return b;
}

Bytes DistinctQuads() {
  Bytes q;
  for (int i = 0; i < 16; ++i) {
    q.push_back(static_cast<uint8_t>(16 * i + 7));    // blue
    q.push_back(static_cast<uint8_t>(250 - 13 * i));  // green
    // Wraps from entry 3 on: 77 * 3 + 40 = 271 is kept as 15.
    q.push_back(static_cast<uint8_t>(77 * i + 40));   // red
    q.push_back(0x55);
  }
  return q;
}

Bytes ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PaletteBytes CurrentPalette() {
  PaletteBytes p;
  DacReadAll(p);
  return p;
}

std::array<uint8_t, 3> Entry(const PaletteBytes& palette, int index) {
  return {palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]};
}

void PictureScreenTest::SetUp() {
  HeadlessReset();
  drive = std::make_unique<TempDrive>();
  ResetDisplayOptions();
  // On failure SetUp returns here and gtest skips the test body, but TearDown still runs.
  ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
  StartPictureEngine();
  Engine().formatTag.clear();
  DosInjectWriteFailure(-1);
}

void PictureScreenTest::TearDown() {
  DosInjectWriteFailure(-1);
  StopPictureEngine();
  CloseGraph();
  drive.reset();
}
