// Reads 256x192 bitmaps in 16 and 2 colours. A 16-colour picture is shown in
// its own colours through palette entries 0x60-0x6F; a 2-colour one in black
// and bright white, whatever colours the file names.
#include <algorithm>
#include <array>

#include "formats/bmp.h"
#include "formats/picture_file.h"
#include "picture/options.h"
#include "platform/graphics.h"

namespace {

constexpr uint8_t kBmpCodeShift = kBaseCode - kBmpPaletteCode;  // 0x70 -> 0x60

}  // namespace

void LoadBmpPalette(std::span<const uint8_t> quads) {
  const size_t count = std::min<size_t>(quads.size() / kBmpQuadBytes, kBmp16Colours);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* q = &quads[kBmpQuadBytes * i];
    SetPaletteEntry(static_cast<uint8_t>(kBmpPaletteCode + i), q[2] / 4, q[1] / 4, q[0] / 4);
  }
}

bool LoadBmp(int16_t x, int16_t y, std::string_view name, uint8_t scale) {
  const uint8_t savedColor = GetColor();
  // The whole file at once: what a short read leaves out stays 0.
  std::array<uint8_t, kBmp16Size> bytes{};
  size_t count = 0;
  uint32_t size = 0;
  if (ReadPictureFile(name, kBmpFileRule, bytes, count, size) != PictureFileRead::Read)
    return false;
  const std::span<const uint8_t> read = std::span(bytes).first(std::min<size_t>(count, size));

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
  UseSpectrumPicture();
  LoadBmpPalette(std::span(bytes).subspan(kBmpHeadersBytes, kBmpQuadBytes * layout.quadCount));

  const uint8_t shift = layout.quadCount == kBmp16Colours ? kBmpCodeShift : 0;
  DrawPictureBuffer(left, top, scale, shift);
  SetColor(savedColor);
  return true;
}
