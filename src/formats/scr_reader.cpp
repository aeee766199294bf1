// The Spectrum screen reader: bitmap and attributes decoded under the display
// options and drawn row by row in the order the bytes lie in the file, so the
// picture appears line by line, third by third, as it is decoded.
#include <algorithm>
#include <array>
#include <cassert>

#include "formats/formats.h"
#include "formats/picture_file.h"
#include "formats/reader_keys.h"
#include "formats/scr.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"

namespace {

// Where the decoded rows go on screen.
struct Placement {
  int x0, y0, scale;
};

void DrawDecodedRow(const void* context, int y, std::span<const uint8_t, kPictureWidth> codes) {
  const Placement& at = *static_cast<const Placement*>(context);
  DrawPictureRow(at.x0, at.y0, at.scale, y, codes);
}

// Decodes the screen bytes (bitmap, then attributes; what they do not reach
// stays an empty bitmap, black on white) and draws it row by row.
void DecodeAndDrawScr(int16_t x, int16_t y, std::span<const uint8_t> bytes, uint8_t scale) {
  const uint8_t savedColour = GetColor();
  Engine().formatTag = "scr";
  UseSpectrumPicture();
  // The bitmap stays in WorkPlanes as read.
  const std::span<uint8_t, kScrBitmapSize> bitmap = WorkPlanes().first<kScrBitmapSize>();
  std::array<uint8_t, kScrAttrBytes> attrs;
  SplitScrBytes(bytes, bitmap, attrs);

  const DisplayOptions& o = Options();
  const ScrDecodeOptions options = {o.attr != 0, o.inverse != 0, o.flash.load()};
  const Placement placement = {PlaceX(x, scale), PlaceY(y, scale), scale};
  const DecodeSteps steps = {&DiscardKeysAtThird, &DrawDecodedRow, &placement};
  DecodeScr(bitmap, attrs, options, PictureBuffer(), steps);
  SetColor(savedColour);
}

}  // namespace

bool LoadScr(int16_t x, int16_t y, std::string_view name, uint8_t scale) {
  assert(Engine().running && "the picture engine owns the buffers the reader fills");
  std::array<uint8_t, kScrFullSize> bytes;
  size_t count = 0;
  uint32_t size = 0;
  if (ReadPictureFile(name, kScrFileRule, bytes, count, size) != PictureFileRead::Read)
    return false;
  // Short files are not failures.
  DecodeAndDrawScr(x, y, std::span(bytes).first(count), scale);
  return true;
}

void ShowScrBytes(int16_t x, int16_t y, std::span<const uint8_t> bytes, uint8_t scale) {
  assert(Engine().running && "the picture engine owns the buffers the reader fills");
  DecodeAndDrawScr(x, y, bytes.first(std::min<size_t>(bytes.size(), kScrFullSize)), scale);
}
