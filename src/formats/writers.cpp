// The four picture writers: each builds its whole output in memory from the
// picture last loaded and hands it to WritePictureFile, which replaces the
// target only once all bytes are written.
#include <array>

#include "formats/bmp.h"
#include "formats/picture_file.h"
#include "formats/scr.h"
#include "formats/xpic.h"
#include "picture/options.h"

void GetBmpPalette(std::span<uint8_t, kBmp16QuadsBytes> quads) {
  PaletteBytes palette;
  ReadPalette(palette);
  const uint8_t first = Engine().formatTag == "bmp16c" ? kBmpPaletteCode : kBaseCode;
  QuadsFromPalette(palette, first, quads);
}

bool WriteBmp16(std::string_view name) {
  std::array<uint8_t, kBmp16Size> file;
  std::array<uint8_t, kBmp16QuadsBytes> quads;
  GetBmpPalette(quads);
  EncodeBmp16(PictureBuffer(), quads, file);
  return WritePictureFile(name, file);
}

bool WriteXpv(std::string_view name) {
  EncodeXpvPlanes(PictureBuffer(), OutPlanes());
  return WritePictureFile(name, OutPlanes());
}

bool SwapXpicLayout(std::string_view name) {
  SwapPlaneRowOrder(WorkPlanes(), OutPlanes());
  return WritePictureFile(name, OutPlanes());
}

bool WriteScr(std::string_view name) {
  // Only a black-and-white picture has an SCR bitmap without attributes.
  if (Engine().formatTag != "bmp2c") return false;
  const std::span<uint8_t, kScrBitmapSize> bitmap = OutPlanes().first<kScrBitmapSize>();
  EncodeScrBitmap(PictureBuffer(), bitmap);
  return WritePictureFile(name, bitmap);
}
