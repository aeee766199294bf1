// The Spectrum screen reader: bitmap and attributes decoded under the display
// options and drawn row by row in the order the bytes lie in the file, so the
// picture appears line by line, third by third, as it is decoded.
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

}  // namespace

bool LoadScr(int16_t x, int16_t y, std::string_view name, uint8_t scale) {
  assert(Engine().running && "the picture engine owns the buffers the reader fills");
  const uint8_t savedColour = GetColor();
  std::array<uint8_t, kScrFullSize> bytes;
  size_t count = 0;
  uint32_t size = 0;
  if (ReadPictureFile(name, kScrFileRule, bytes, count, size) != PictureFileRead::Read)
    return false;
  Engine().formatTag = "scr";
  UseSpectrumPicture();

  // Short files are not failures: what was not read stays an empty bitmap,
  // black on white. The bitmap stays in WorkPlanes as read.
  const std::span<uint8_t, kScrBitmapSize> bitmap = WorkPlanes().first<kScrBitmapSize>();
  std::array<uint8_t, kScrAttrBytes> attrs;
  SplitScrBytes(std::span(bytes).first(count), bitmap, attrs);

  const DisplayOptions& o = Options();
  const ScrDecodeOptions options = {o.attr != 0, o.inverse != 0, o.flash.load()};
  const Placement placement = {PlaceX(x, scale), PlaceY(y, scale), scale};
  const DecodeSteps steps = {&DiscardKeysAtThird, &DrawDecodedRow, &placement};
  DecodeScr(bitmap, attrs, options, PictureBuffer(), steps);
  SetColor(savedColour);
  return true;
}
