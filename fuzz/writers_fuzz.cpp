// Fuzzes the writers' encoders: a picture decoded from the input goes
// through one encoder, chosen by the last byte, and back through the matching
// decoder; the row-order swap works on the input's bytes as planes, as the
// writer works on the planes of the file last read.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/bmp.h"
#include "formats/scr.h"
#include "formats/xpic.h"
#include "fuzz_support.h"

namespace {

std::array<uint8_t, kPictureBytes> picture, decoded;
std::array<uint8_t, kBmp16Size> bmpFile;
std::array<uint8_t, kPlanesBytes> planes, swapped, swappedBack;

// The picture of a BMP file when its header passes; else the input's bytes
// as the picture buffer, column by column, each low nibble a base code, so
// that any input gives a picture in which every base code occurs.
void DecodeSource(std::span<const uint8_t> file) {
  BmpLayout layout;
  if (CheckBmpHeader(file, static_cast<uint32_t>(file.size()), layout)) {
    DecodeBmpRows(file, layout, picture);
    return;
  }
  picture.fill(0);
  std::copy_n(file.begin(), std::min(file.size(), picture.size()), picture.begin());
  for (size_t i = 0; i < kPictureBytes; i += 8)
    StoreLanes(&picture[i], (LoadLanes(&picture[i]) & Lanes(0x0F)) + Lanes(kBaseCode));
}

// 16-colour BMP: the same pixels come back, and the quads as given.
void BmpRoundTrip(std::span<const uint8_t> file) {
  std::array<uint8_t, kBmp16QuadsBytes> quads{};
  std::copy_n(file.begin(), std::min(file.size(), quads.size()), quads.begin());
  EncodeBmp16(picture, quads, bmpFile);
  BmpLayout layout;
  FUZZ_REQUIRE(CheckBmpHeader(bmpFile, kBmp16Size, layout));
  FUZZ_REQUIRE(layout.bitsPerPixel == 4 && layout.quadCount == 16);
  FUZZ_REQUIRE(std::equal(quads.begin(), quads.end(), bmpFile.begin() + kBmpHeadersBytes));
  DecodeBmpRows(bmpFile, layout, decoded);
  FUZZ_REQUIRE(decoded == picture);
}

// XPV planes: the picture without bright (0x78-0x7F become 0x70-0x77).
void XpvRoundTrip() {
  EncodeXpvPlanes(picture, planes);
  DecodeXpicPlanes(planes, false, false, decoded);
  FUZZ_REQUIRE(EqualLanes(decoded, picture, [](uint64_t v) { return v & Lanes(0xF7); }));
}

// The row-order swap, on the planes of an XPC/XPV file as read: plain row y
// of every plane lands where screen order keeps row y, and swapping back
// gives the planes again.
void SwapRoundTrip(std::span<const uint8_t> file) {
  planes.fill(0);
  std::copy_n(file.begin(), std::min(file.size(), planes.size()), planes.begin());
  SwapPlaneRowOrder(planes, swapped);
  uint64_t differ = 0;
  for (size_t p = 0; p < kPlaneCount; ++p)
    for (int y = 0; y < kPictureHeight; ++y)
      for (size_t j = 0; j < kPlaneRowBytes; j += 8) {
        const size_t plane = p * kPlaneBytes;
        differ |= LoadLanes(&swapped[plane + ScreenRowOffset(y) + j]) ^
                  LoadLanes(&planes[plane + kPlaneRowBytes * static_cast<size_t>(y) + j]);
      }
  FUZZ_REQUIRE(differ == 0);
  SwapPlaneRowOrder(swapped, swappedBack);
  FUZZ_REQUIRE(swappedBack == planes);
}

// SCR bitmap: white (0x7F) comes back as white paper (0x77), every other
// colour as black ink (0x70).
void ScrRoundTrip() {
  std::array<uint8_t, kScrBitmapSize> bitmap;
  EncodeScrBitmap(picture, bitmap);
  std::array<uint8_t, kScrAttrBytes> attrs;
  attrs.fill(kScrNoAttrs);
  DecodeScr(bitmap, attrs, {}, decoded);
  FUZZ_REQUIRE(EqualLanes(decoded, picture, [](uint64_t v) {
    return SelectLanes(NonZeroLanes(v ^ Lanes(0x7F)), 0x70, 0x77);
  }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const int writer = size > 0 ? data[size - 1] % 4 : 0;
  if (writer == 2) {
    SwapRoundTrip(file);
    return 0;
  }
  DecodeSource(file);
  FUZZ_REQUIRE(AllBaseCodes(picture));
  switch (writer) {
    case 0:
      BmpRoundTrip(file);
      break;
    case 1:
      XpvRoundTrip();
      break;
    default:
      ScrRoundTrip();
      break;
  }
  return 0;
}
