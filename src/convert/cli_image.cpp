// Picture bytes decoded as the viewer's readers decode them, then framed and
// encoded.
#include "convert/cli_image.h"

#include <algorithm>

#include "convert/cli_encode.h"
#include "formats/extra_formats.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "formats/scr.h"
#include "formats/xpic.h"
#include "picture/options.h"

namespace {

constexpr uint8_t kBmp16Shift = kBaseCode - kBmpPaletteCode;  // drawn 0x10 lower

// The bytes after the header as the reader reads them: at most `limit`.
std::span<const uint8_t> DataOf(const ImageScratch& s, size_t count, uint32_t offset,
                                size_t limit) {
  if (count <= offset) return {};
  return std::span(s.file).subspan(offset, std::min(count - offset, limit));
}

// SCR: the still picture's base codes, and for an animation the screen codes
// with FLASH cells in flash codes, as the reader draws them.
void DecodeScrImage(const ImageStart& start, bool animated, std::span<const uint8_t> data,
                    ImageScratch& s) {
  std::array<uint8_t, kScrBitmapSize> bitmap;
  std::array<uint8_t, kScrAttrBytes> attrs;
  SplitScrBytes(data, bitmap, attrs);
  const ScrDecodeOptions options = {start.attr, start.inverse, start.flashMode};
  DecodeSteps steps;
  if (animated) {
    steps.context = &s.codes;
    steps.rowDone = [](const void* context, int y, std::span<const uint8_t, kPictureWidth> row) {
      auto& out = *static_cast<ScreenCodes*>(const_cast<void*>(context));
      std::copy(row.begin(), row.end(), out.begin() + y * kPictureWidth);
    };
  }
  DecodeScr(bitmap, attrs, options, s.picture, steps);
  if (!animated) StillScreenCodes(s.picture, 0, s.codes);
}

void DecodeXpicImage(const ImageStart& start, std::string_view extension,
                     std::span<const uint8_t> data, ImageScratch& s) {
  uint8_t picMode = start.picMode;
  if (extension == ".xpc" || extension == ".3") picMode = 1;
  if (extension == ".xpv") picMode = 0;
  // What a short read leaves out is empty planes.
  std::array<uint8_t, kPlanesBytes> planes{};
  std::copy(data.begin(), data.end(), planes.begin());
  DecodeXpicPlanes(planes, picMode == 1, start.inverse, s.picture);
  StillScreenCodes(s.picture, 0, s.codes);
}

// A 16-colour BMP shows through entries 0x60-0x6F set from its own palette.
bool DecodeBmpImage(std::span<const uint8_t> read, uint32_t size, ImageScratch& s) {
  BmpLayout layout;
  if (!CheckBmpHeader(read, size, layout)) return false;
  DecodeBmpRows(read, layout, s.picture);
  // Quad bytes a short read left out count as 0, as in the reader.
  const auto quadByte = [&](size_t i) -> uint8_t { return i < read.size() ? read[i] : 0; };
  for (PaletteBytes& phase : s.phases)
    for (int i = 0; i < layout.quadCount; ++i) {
      const size_t q = kBmpHeadersBytes + kBmpQuadBytes * i;
      uint8_t* entry = &phase[3 * (kBmpPaletteCode + i)];
      entry[0] = quadByte(q + 2) / 4;
      entry[1] = quadByte(q + 1) / 4;
      entry[2] = quadByte(q) / 4;
    }
  const bool sixteen = layout.quadCount == kBmp16Colours;
  StillScreenCodes(s.picture, sixteen ? kBmp16Shift : 0, s.codes);
  return true;
}

// A further format: its own size, and its own colours in entries 0x80-0xFF
// of both phases where it has them (nothing of those blinks).
bool DecodeExtraImage(const ImageStart& start, const PictureKind& kind,
                      std::span<const uint8_t> data, ImageScratch& s) {
  const ScrDecodeOptions options = {start.attr, start.inverse, start.flashMode};
  std::string tag;
  if (!DecodeExtraFormat(kind.extra, data, options, s.extra, tag)) return false;
  for (PaletteBytes& phase : s.phases) {
    if (s.extra.colours == PictureColours::UlaPlus) FillUlaPlusRows(phase, s.extra.ulaPlus, start.color);
    if (s.extra.colours == PictureColours::Blend) FillBlendRows(phase);
  }
  return true;
}

}  // namespace

ImageMade MakeImage(const ImageStart& start, ImageKind kind, int scale, size_t count, uint64_t size,
                    std::string_view extension, ImageScratch& s) {
  s.image.clear();
  if (size > UINT32_MAX) return ImageMade::NotAPicture;
  const auto size32 = static_cast<uint32_t>(size);
  // The extension and size decide, as in the viewer; a +3DOS header is
  // looked for only where no other rule takes the file.
  const std::string_view bareExtension =
      extension.starts_with('.') ? extension.substr(1) : extension;
  PictureKind found = RecognizeExtension(bareExtension, size32);
  if (found.format == PictureFormat::None &&
      HasPlus3Header(std::span(s.file).first(std::min(count, s.file.size()))))
    found = RecognizeExtension(bareExtension, size32, true);
  const PictureFormat format = found.format;
  if (format == PictureFormat::None) return ImageMade::NotAPicture;
  const bool animated = kind == ImageKind::Gif;
  s.phases[0] = start.still;
  s.phases[1] = start.swapped;
  bool extra = false;
  switch (format) {
    case PictureFormat::Scr:
      DecodeScrImage(start, animated,
                     DataOf(s, count, PictureDataOffset(kScrFileRule, size32), kScrFullSize), s);
      break;
    case PictureFormat::Xpic:
      DecodeXpicImage(start, extension,
                      DataOf(s, count, PictureDataOffset(kXpicFileRule, size32), kPlanesBytes), s);
      break;
    case PictureFormat::Bmp:
      if (!DecodeBmpImage(DataOf(s, count, 0, size32), size32, s)) return ImageMade::NotAPicture;
      break;
    case PictureFormat::Extra: {
      // Bytes past those read count as 0, as in the reader.
      if (size32 <= found.dataOffset || size32 > s.file.size()) return ImageMade::NotAPicture;
      std::fill(s.file.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(count, size32)),
                s.file.begin() + size32, 0);
      const std::span<const uint8_t> data =
          std::span<const uint8_t>(s.file).subspan(found.dataOffset, size32 - found.dataOffset);
      if (!DecodeExtraImage(start, found, data, s)) return ImageMade::NotAPicture;
      extra = true;
      break;
    }
    case PictureFormat::None:
      return ImageMade::NotAPicture;
  }
  const std::span<const PaletteBytes> phases = std::span(s.phases).first(animated ? 2 : 1);
  if (extra)
    BuildFrames(s.extra.shown, s.extra.width, s.extra.height, phases, scale, s.frames);
  else
    BuildFrames(s.codes, phases, scale, s.frames);
  const bool encoded = animated ? EncodeGif(s.frames, s.image) : EncodePng(s.frames, s.image);
  return encoded ? ImageMade::Made : ImageMade::EncoderFailed;
}
