// The Spectrum screen reader: bitmap and attributes decoded under the display
// options and drawn pixel by pixel in the order the bytes lie in the file, so
// the picture appears line by line, third by third, as it is decoded.
#include <algorithm>
#include <array>
#include <cassert>
#include <span>

#include "formats/formats.h"
#include "formats/reader_keys.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

constexpr size_t kAttrBytes = 768;
constexpr int kThirdBytes = 2048;
constexpr int kThirds = 3;
constexpr int kRowsPerThird = 64;
constexpr uint8_t kNoAttrs = 0x38;  // black ink on white paper, no bright, no flash
constexpr uint8_t kFlashBit = 0x80;

using Bitmap = std::span<const uint8_t, kScrBitmapSize>;
using Attributes = std::array<uint8_t, kAttrBytes>;

// The complementary Spectrum colour of the same brightness.
uint8_t Complement(uint8_t colour) {
  return colour <= 7 ? 7 - colour : 23 - colour;
}

// What the pixels of one cell are stored and drawn with, indexed by the
// pixel's bit (0 paper, 1 ink): picking by index keeps the pixel loop free of
// branches on the picture's contents.
struct CellColours {
  std::array<uint8_t, 2> base;  // stored in the picture buffer
  std::array<uint8_t, 2> code;  // handed to the drawing call
};

CellColours ColoursOf(uint8_t ink, uint8_t paper, bool flashCell, uint8_t flashMode) {
  CellColours c{{ColourMap[paper], ColourMap[ink]}, {ColourMap[paper], ColourMap[ink]}};
  if (flashCell) {
    // Flash codes name both colours of the cell, so the palette alone can
    // exchange them; column (low nibble) is the colour shown before a swap.
    const uint8_t i = ink & 7, p = paper & 7, b = ink >= 8 ? 8 : 0;
    c.code[1] = static_cast<uint8_t>(kFlashCode + 16 * p + b + i);
    c.code[0] = static_cast<uint8_t>(kFlashCode + 16 * i + b + p);
    // 128-colour mode shows only the ink of FLASH cells (a black-on-black
    // cell, code 0x80 exactly, is the one exception).
    if (flashMode == 2 && c.code[0] > kFlashCode) c.code[0] = 0;
  }
  return c;
}

void DrawScreen(Bitmap bitmap, const Attributes& fileAttrs, int x0, int y0, int scale) {
  const DisplayOptions& o = Options();
  const uint8_t flashMode = o.flash.load();
  uint8_t* const buffer = PictureBuffer().data();
  std::array<uint8_t, kPictureWidth> rowCodes;
  Attributes working = fileAttrs;
  uint8_t ink = 0, paper = 7;
  if (o.attr) {
    for (uint8_t& a : working) a &= static_cast<uint8_t>(~kFlashBit);
  } else if (o.inverse) {
    ink = 7;
    paper = 0;
  }
  // With Attr off every cell has the same fixed colours.
  CellColours cell = ColoursOf(ink, paper, false, flashMode);

  for (int t = 0; t < kThirds; ++t) {
    int x = 0, line = 0;
    DiscardKeysAtThird(t);
    for (int n = 0; n < kThirdBytes; ++n) {
      const int a = (8 * t + line / 8) * 32 + x / 8;
      if (o.attr) {
        const uint8_t attr = working[a];
        ink = attr > 63 ? (attr & 7) + 8 : attr & 7;
        paper = attr / 8;
        if (o.inverse) {
          ink = Complement(ink);
          paper = Complement(paper);
        }
        cell = ColoursOf(ink, paper, (fileAttrs[a] & kFlashBit) != 0, flashMode);
      }
      const int row = kRowsPerThird * t + line;
      const uint8_t byte = bitmap[kThirdBytes * t + n];
      for (int bit = 7; bit >= 0; --bit, ++x) {
        const int isInk = (byte >> bit) & 1;
        buffer[x * kPictureHeight + row] = cell.base[isInk];
        rowCodes[x] = cell.code[isInk];
      }
      // Byte order within a third: 32 bytes of one pixel line per character
      // row, the eight character rows, then the next pixel line. Each 32 bytes
      // make one whole row, drawn as soon as it is decoded.
      if (x >= kPictureWidth) {
        DrawPictureRow(x0, y0, scale, row, rowCodes);
        x = 0;
        line += 8;
        if (line >= kRowsPerThird) line = (n + 1) / 256;
      }
    }
  }
}

}  // namespace

bool LoadScr(int16_t x, int16_t y, std::string_view name, uint8_t scale) {
  assert(Engine().running && "the picture engine owns the buffers the reader fills");
  const uint8_t savedColour = GetColor();
  DosFile file;
  if (DosOpenRead(file, name) != kDosOk) return false;
  Engine().formatTag = "scr";

  // Read errors and short files are not failures: what was not read keeps
  // these values (an empty bitmap, black on white).
  uint32_t size = 0;
  DosFileSize(file, size);
  if (size != kScrFullSize && size != kScrBitmapSize) DosSeek(file, kHobetaHeaderSize);
  const std::span<uint8_t, kScrBitmapSize> bitmap = WorkPlanes().first<kScrBitmapSize>();
  std::fill(bitmap.begin(), bitmap.end(), 0);
  Attributes attrs;
  attrs.fill(kNoAttrs);
  size_t count = 0;
  DosRead(file, bitmap, count);
  DosRead(file, attrs, count);
  DosClose(file);

  DrawScreen(bitmap, attrs, PlaceX(x, scale), PlaceY(y, scale), scale);
  SetColor(savedColour);
  return true;
}
