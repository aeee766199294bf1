// Reads 256x192 bitmaps in 16 and 2 colours. A 16-colour picture is shown in
// its own colours through palette entries 0x60-0x6F; a 2-colour one in black
// and bright white, whatever colours the file names.
#include <algorithm>
#include <array>

#include "formats/bmp.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

uint16_t U16At(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t U32At(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// clang-format off
// Header fields the reader tests (offsets in the file).
constexpr size_t kSignatureAt     = 0;
constexpr size_t kWidthAt         = 18;
constexpr size_t kHeightAt        = 22;
constexpr size_t kBitsPerPixelAt  = 28;
constexpr size_t kCompressionAt   = 30;
// clang-format on

constexpr uint8_t kBmpCodeShift = kBaseCode - kBmpPaletteCode;  // 0x70 -> 0x60

}  // namespace

bool CheckBmpHeader(std::span<const uint8_t> file, uint32_t fileSize, BmpLayout& layout) {
  if (fileSize != kBmp16Size && fileSize != kBmp2Size) return false;
  if (file.size() < kBmpHeadersBytes) return false;
  if (file[kSignatureAt] != 'B' || file[kSignatureAt + 1] != 'M') return false;
  const uint16_t bits = U16At(file, kBitsPerPixelAt);
  if (U32At(file, kCompressionAt) != 0 || (bits != 4 && bits != 1)) return false;
  // Height 192 exactly: a top-down file (-192) is not taken.
  if (U32At(file, kWidthAt) != kPictureWidth || U32At(file, kHeightAt) != kPictureHeight)
    return false;
  layout.bitsPerPixel = bits;
  layout.quadCount = fileSize == kBmp16Size ? kBmp16Colours : kBmp2Colours;
  // The width rounded up to a multiple of 4 pixels, over the pixels per byte.
  const int pixelsPerByte = 8 / bits;
  layout.rowBytes = static_cast<size_t>((kPictureWidth + 3) / 4 * 4 / pixelsPerByte);
  // The offset field of the file header is not trusted: rows follow the palette.
  layout.pixelOffset = kBmpHeadersBytes + kBmpQuadBytes * layout.quadCount;
  return true;
}

void DecodeBmpRows(std::span<const uint8_t> file, const BmpLayout& layout,
                   std::span<uint8_t, kPictureBytes> picture) {
  std::array<uint8_t, kBmp16RowBytes> row;
  const size_t rowBytes = std::min(layout.rowBytes, row.size());
  for (int k = 1; k <= kPictureHeight; ++k) {
    const int y = kPictureHeight - k;  // the first row in the file is the bottom one
    row.fill(0);
    const size_t start = layout.pixelOffset + static_cast<size_t>(k - 1) * layout.rowBytes;
    if (start < file.size()) {
      const size_t have = std::min(rowBytes, file.size() - start);
      std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(start), have, row.begin());
    }
    if (layout.bitsPerPixel == 4) {
      for (size_t i = 0; i < rowBytes; ++i) {
        picture[(2 * i) * kPictureHeight + y] = kBaseCode + (row[i] >> 4);
        picture[(2 * i + 1) * kPictureHeight + y] = kBaseCode + (row[i] & 0x0F);
      }
    } else {
      for (size_t i = 0; i < rowBytes; ++i)
        for (int m = 0; m < 8; ++m) {
          const bool set = (row[i] << m) & 0x80;
          picture[(8 * i + m) * kPictureHeight + y] = set ? 0x7F : kBaseCode;
        }
    }
  }
}

void LoadBmpPalette(std::span<const uint8_t> quads) {
  const size_t count = std::min<size_t>(quads.size() / kBmpQuadBytes, kBmp16Colours);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* q = &quads[kBmpQuadBytes * i];
    SetPaletteEntry(static_cast<uint8_t>(kBmpPaletteCode + i), q[2] / 4, q[1] / 4, q[0] / 4);
  }
}

bool LoadBmp(int16_t x, int16_t y, std::string_view name, uint8_t scale) {
  const uint8_t savedColor = GetColor();
  DosFile file;
  if (DosOpenRead(file, name) != kDosOk) return false;
  uint32_t size = 0;
  if (DosFileSize(file, size) != kDosOk || (size != kBmp16Size && size != kBmp2Size)) {
    DosClose(file);
    return false;
  }
  // The whole file at once: what a short read leaves out stays 0.
  std::array<uint8_t, kBmp16Size> bytes{};
  size_t count = 0;
  DosRead(file, std::span(bytes).first(size), count);
  DosClose(file);
  const std::span<const uint8_t> read = std::span(bytes).first(count);

  BmpLayout layout;
  if (!CheckBmpHeader(read, size, layout)) return false;
  const std::span<uint8_t, kPictureBytes> picture = PictureBuffer();
  DecodeBmpRows(read, layout, picture);

  const int left = PlaceX(x, scale), top = PlaceY(y, scale);
  PictureEngine& engine = Engine();
  // Pixels a previous 16-colour picture left on screen (between the rows drawn
  // at scales 2-4) use entries 0x60-0x6F, which are about to change colour.
  if (engine.formatTag == "bmp16c") ClearPictureArea(x, y, scale);
  engine.formatTag = "bmp" + NumberToText(layout.quadCount) + "c";
  LoadBmpPalette(std::span(bytes).subspan(kBmpHeadersBytes, kBmpQuadBytes * layout.quadCount));

  const uint8_t shift = layout.quadCount == kBmp16Colours ? kBmpCodeShift : 0;
  DrawPictureBuffer(left, top, scale, shift);
  SetColor(savedColor);
  return true;
}
