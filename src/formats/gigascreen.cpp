// Pictures blended from two frames that the hardware shows in turn: the
// gigascreen .img (two SCR screens) and the MultiArtist files (two bitmaps
// and two sets of attributes with cells 8x8, 8x4, 8x2 or, in mg1, 8x1 in the
// middle sixteen columns). Each pixel shows the average of its colours in
// the two frames; FLASH does not blink.
#include <array>

#include "formats/attribute_bitmap.h"
#include "formats/extra_formats.h"
#include "formats/scr.h"

namespace {

// clang-format off
constexpr size_t kMgBitmap1  = kMultiArtistHeader;
constexpr size_t kMgBitmap2  = kMgBitmap1 + kScrBitmapSize;
constexpr size_t kMgAttrs    = kMgBitmap2 + kScrBitmapSize;
constexpr int    kMg1Narrow  = 8;    // mg1: columns 8-23 have 8x1 cells
constexpr int    kMg1Columns = 16;
// clang-format on

// Attributes a frame of the mode holds: 32 a cell row of the mode's height;
// mg1 16 a line for the middle and then 16 a character row for the sides.
size_t MultiArtistAttrBytes(uint8_t mode) {
  if (mode == 1) return kMg1Columns * kPictureHeight + kMg1Columns * (kPictureHeight / 8);
  return kPlaneRowBytes * static_cast<size_t>(kPictureHeight / mode);
}

// Each pixel the average of the two frames' colours.
void Blend(const DecodedPicture& a, const DecodedPicture& b, DecodedPicture& out) {
  out.Resize(kPictureWidth, kPictureHeight);
  out.colours = PictureColours::Blend;
  for (size_t i = 0; i < out.still.size(); ++i)
    out.shown[i] = out.still[i] = BlendCode(a.still[i], b.still[i]);
}

}  // namespace

uint32_t MultiArtistSize(uint8_t mode) {
  if (mode != 1 && mode != 2 && mode != 4 && mode != 8) return 0;
  return static_cast<uint32_t>(kMgAttrs + 2 * MultiArtistAttrBytes(mode));
}

bool IsMultiArtist(std::span<const uint8_t> data) {
  return data.size() > 4 && data[0] == 'M' && data[1] == 'G' && data[2] == 'H' &&
         MultiArtistSize(data[4]) == data.size();
}

void DecodeGigascreen(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                      DecodedPicture& out) {
  std::array<DecodedPicture, 2> frames;
  for (size_t f = 0; f < 2; ++f) {
    const size_t screen = f * kScrFullSize;
    frames[f].Resize(kPictureWidth, kPictureHeight);
    DecodeAttributeBitmap(
        data, screen,
        [&](int y, int column) {
          return ByteAt(data, screen + kScrBitmapSize + static_cast<size_t>(y / 8 * 32 + column));
        },
        options, false, 0, 0, frames[f]);
  }
  Blend(frames[0], frames[1], out);
}

bool DecodeMultiArtist(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                       DecodedPicture& out) {
  if (!IsMultiArtist(data)) return false;
  const uint8_t mode = data[4];  // the mode byte wins over the extension
  const size_t attrBytes = MultiArtistAttrBytes(mode);
  std::array<DecodedPicture, 2> frames;
  for (size_t f = 0; f < 2; ++f) {
    const size_t attrs = kMgAttrs + f * attrBytes;
    const auto attributeAt = [&](int y, int column) -> uint8_t {
      if (mode != 1) return ByteAt(data, attrs + static_cast<size_t>(y / mode * 32 + column));
      if (column >= kMg1Narrow && column < kMg1Narrow + kMg1Columns)
        return ByteAt(data, attrs + static_cast<size_t>(y * kMg1Columns + column - kMg1Narrow));
      // The side cells, left eight then right eight of each character row.
      const int side = column < kMg1Narrow ? column : column - kMg1Columns;
      return ByteAt(data, attrs + kMg1Columns * kPictureHeight +
                              static_cast<size_t>(y / 8 * kMg1Columns + side));
    };
    frames[f].Resize(kPictureWidth, kPictureHeight);
    DecodeAttributeBitmap(data, f == 0 ? kMgBitmap1 : kMgBitmap2, attributeAt, options, false, 0, 0,
                          frames[f]);
  }
  Blend(frames[0], frames[1], out);
  return true;
}
