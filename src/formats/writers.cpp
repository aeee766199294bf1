// The four picture writers and the file handling they share. Every writer goes
// through a temporary file beside the target that replaces it only once all
// bytes are written, so a failed write never leaves a partial file behind.
#include <algorithm>
#include <array>

#include "formats/bmp.h"
#include "formats/planes.h"
#include "picture/options.h"
#include "platform/dos.h"

namespace {

void PutU16(std::span<uint8_t> b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::span<uint8_t> b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// An output file being written; once a write failed, nothing more is written.
struct OutputFile {
  DosFile file;
  bool ok = true;
};

bool Put(OutputFile& out, std::span<const uint8_t> bytes) {
  if (!out.ok) return false;
  size_t count = 0;
  out.ok = DosWrite(out.file, bytes, count) == kDosOk && count == bytes.size();
  return out.ok;
}

// The common handling of every writer: an empty name fails; the body writes
// through a temporary file that becomes the target only when everything was
// written, and the target then carries the archive attribute alone, so a
// read-only, hidden or system target is replaced. On failure the target keeps
// its content and its attributes.
template <typename Body>
bool WritePictureFile(std::string_view name, Body&& body) {
  if (name.empty()) return false;
  // A read-only target is made writable first, or it could not be replaced.
  uint8_t oldAttr = 0;
  const bool existed = DosGetAttr(name, oldAttr) == kDosOk;
  const bool unlocked =
      existed && (oldAttr & kAttrReadOnly) && DosSetAttr(name, kAttrArchive) == kDosOk;
  OutputFile out;
  bool written = DosCreateSafe(out.file, name) == kDosOk;
  if (written) {
    written = body(out) && out.ok;
    if (written)
      written = DosClose(out.file) == kDosOk;
    else
      DosDiscard(out.file);
  }
  if (written && existed)
    DosSetAttr(name, kAttrArchive);  // the replacement took over the old file's mode
  else if (unlocked)
    DosSetAttr(name, oldAttr);
  return written;
}

}  // namespace

// ---- 16-colour BMP -----------------------------------------------------------

void GetBmpPalette(std::span<uint8_t, kBmp16QuadsBytes> quads) {
  PaletteBytes palette;
  ReadPalette(palette);
  const int first = Engine().formatTag == "bmp16c" ? kBmpPaletteCode : kBaseCode;
  for (int i = 0; i < kBmp16Colours; ++i) {
    const uint8_t* entry = &palette[3 * (first + i)];
    uint8_t* q = &quads[kBmpQuadBytes * i];
    q[0] = static_cast<uint8_t>(entry[2] * 4);  // blue
    q[1] = static_cast<uint8_t>(entry[1] * 4);  // green
    q[2] = static_cast<uint8_t>(entry[0] * 4);  // red
    q[3] = 0;
  }
}

void EncodeBmp16Headers(std::span<const uint8_t, kBmp16QuadsBytes> quads,
                        std::span<uint8_t, kBmp16PixelOffset> out) {
  std::fill(out.begin(), out.end(), 0);
  // File header: signature, file size, two reserved words, offset of the rows.
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, kBmp16Size);
  PutU16(out, 6, 0);
  PutU16(out, 8, 0);
  PutU32(out, 10, kBmp16PixelOffset);
  // Information header: its size, the picture's size, one plane of 4 bits.
  PutU32(out, 14, 40);
  PutU32(out, 18, kPictureWidth);
  PutU32(out, 22, kPictureHeight);  // positive: bottom row first
  PutU16(out, 26, 1);
  PutU16(out, 28, 4);
  // No compression, the rows' size, no resolution, all 16 colours used.
  PutU32(out, 30, 0);
  PutU32(out, 34, kBmp16PixelBytes);
  PutU32(out, 38, 0);
  PutU32(out, 42, 0);
  PutU32(out, 46, kBmp16Colours);
  PutU32(out, 50, kBmp16Colours);
  // Palette: 16 quads of blue, green, red, reserved.
  std::copy(quads.begin(), quads.end(), out.begin() + kBmpHeadersBytes);
}

void EncodeBmp16Row(std::span<const uint8_t, kPictureBytes> picture, int y,
                    std::span<uint8_t, kBmp16RowBytes> row) {
  for (size_t k = 0; k < kBmp16RowBytes; ++k) {
    const uint8_t left = picture[(2 * k) * kPictureHeight + y] - kBaseCode;
    const uint8_t right = picture[(2 * k + 1) * kPictureHeight + y] - kBaseCode;
    row[k] = static_cast<uint8_t>(16 * left + right);
  }
}

bool WriteBmp16(std::string_view name) {
  // The whole file is built first and written at once: the target is replaced
  // only by a complete file anyway, and one write is much cheaper than 193.
  std::array<uint8_t, kBmp16Size> file;
  std::array<uint8_t, kBmp16QuadsBytes> quads;
  GetBmpPalette(quads);
  EncodeBmp16Headers(quads, std::span(file).first<kBmp16PixelOffset>());
  const std::span<const uint8_t, kPictureBytes> picture = PictureBuffer();
  for (int y = kPictureHeight - 1; y >= 0; --y) {
    const size_t at = kBmp16PixelOffset + (kPictureHeight - 1 - y) * kBmp16RowBytes;
    EncodeBmp16Row(picture, y, std::span(file).subspan(at).first<kBmp16RowBytes>());
  }
  return WritePictureFile(name, [&](OutputFile& out) { return Put(out, file); });
}

// ---- Plane formats -------------------------------------------------------------

void EncodeXpvPlanes(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kPlanesBytes> planes) {
  for (int y = 0; y < kPictureHeight; ++y)
    for (int j = 0; j < 32; ++j) {
      uint8_t red = 0, green = 0, blue = 0;
      for (int m = 0; m < 8; ++m) {
        uint8_t n = picture[(8 * j + m) * kPictureHeight + y] - kBaseCode;
        if (n >= 8) n -= 8;  // bright has no plane
        red = static_cast<uint8_t>(red << 1 | (n >> 2 & 1));
        green = static_cast<uint8_t>(green << 1 | (n >> 1 & 1));
        blue = static_cast<uint8_t>(blue << 1 | (n & 1));
      }
      const size_t at = static_cast<size_t>(32 * y + j);
      planes[at] = red;
      planes[kScrBitmapSize + at] = green;
      planes[2 * kScrBitmapSize + at] = blue;
    }
}

void SwapPlaneRowOrder(std::span<const uint8_t, kPlanesBytes> from,
                       std::span<uint8_t, kPlanesBytes> to) {
  for (size_t p = 0; p < 3; ++p)
    for (size_t t = 0; t < 3; ++t) {
      const size_t third = p * kScrBitmapSize + 2048 * t;
      for (size_t a = 0; a < 8; ++a)
        for (size_t b = 0; b < 8; ++b)
          std::copy_n(from.begin() + third + 256 * a + 32 * b, 32,
                      to.begin() + third + 256 * b + 32 * a);
    }
}

void EncodeScrBitmap(std::span<const uint8_t, kPictureBytes> picture,
                     std::span<uint8_t, kScrBitmapSize> bitmap) {
  for (int y = 0; y < kPictureHeight; ++y)
    for (int j = 0; j < 32; ++j) {
      uint8_t byte = 0;
      for (int m = 0; m < 8; ++m)
        byte = static_cast<uint8_t>(byte << 1 |
                                    (picture[(8 * j + m) * kPictureHeight + y] != 0x7F ? 1 : 0));
      bitmap[ScreenRowOffset(y) + j] = byte;
    }
}

bool WriteXpv(std::string_view name) {
  EncodeXpvPlanes(PictureBuffer(), OutPlanes());
  return WritePictureFile(name, [](OutputFile& out) { return Put(out, OutPlanes()); });
}

bool SwapXpicLayout(std::string_view name) {
  SwapPlaneRowOrder(WorkPlanes(), OutPlanes());
  return WritePictureFile(name, [](OutputFile& out) { return Put(out, OutPlanes()); });
}

bool WriteScr(std::string_view name) {
  // Only a black-and-white picture has an SCR bitmap without attributes.
  if (Engine().formatTag != "bmp2c") return false;
  const std::span<uint8_t, kScrBitmapSize> bitmap = OutPlanes().first<kScrBitmapSize>();
  EncodeScrBitmap(PictureBuffer(), bitmap);
  return WritePictureFile(name, [&](OutputFile& out) { return Put(out, bitmap); });
}
