// The reader of the further formats: the whole file read into memory, decoded
// under the display options, and shown through the picture engine, which
// places, scales and colours it as it does every picture.
#include <algorithm>
#include <vector>

#include "formats/extra_formats.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"

namespace {

constexpr size_t kLargestPictureFile = 65535;  // only sizes below 64 KiB are pictures

// Makes the decoded picture the one the engine shows, and draws it.
void ShowDecoded(int16_t x, int16_t y, uint8_t scale, const DecodedPicture& picture,
                 std::string_view tag) {
  PictureEngine& engine = Engine();
  engine.formatTag = std::string(tag);
  engine.shownWidth = picture.width;
  engine.shownHeight = picture.height;
  engine.ownFormat = false;
  if (picture.width == kPictureWidth && picture.height == kPictureHeight) {
    // The writers read the picture buffer, column by column.
    uint8_t* const buffer = engine.pictureBuffer;
    for (int row = 0; row < kPictureHeight; ++row)
      for (int col = 0; col < kPictureWidth; ++col)
        buffer[col * kPictureHeight + row] = picture.still[static_cast<size_t>(row * kPictureWidth + col)];
  }
  UsePictureColours(picture.colours, picture.ulaPlus);
  ShowPictureCodes(x, y, scale, picture.width, picture.height, picture.shown);
}

}  // namespace

bool LoadExtraPicture(int16_t x, int16_t y, std::string_view name, uint8_t scale,
                      const PictureKind& kind) {
  const uint8_t savedColour = GetColor();
  // Read whole; a short read is no failure: what did not arrive counts as 0,
  // as in the other readers.
  std::vector<uint8_t> bytes(kLargestPictureFile);
  size_t count = 0;
  uint32_t size = 0;
  if (ReadWholePictureFile(name, bytes, count, size) != PictureFileRead::Read) return false;
  if (count <= kind.dataOffset || size <= kind.dataOffset) return false;
  // The data as long as the file says, zeros where the read fell short.
  bytes.resize(size);
  const std::span<const uint8_t> data = std::span<const uint8_t>(bytes).subspan(kind.dataOffset);

  const DisplayOptions& o = Options();
  const ScrDecodeOptions options = {o.attr != 0, o.inverse != 0, o.flash.load()};
  DecodedPicture picture;
  std::string tag;
  if (!DecodeExtraFormat(kind.extra, data, options, picture, tag)) return false;
  ShowDecoded(x, y, scale, picture, tag.empty() ? kind.tag : tag);
  SetColor(savedColour);
  return true;
}
