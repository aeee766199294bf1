// Recognition of picture files by their size alone, and the one entry point
// through which every caller loads a picture.
#include <algorithm>
#include <array>
#include <cerrno>

#include "formats/container_picture.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "platform/dos.h"

namespace {

struct SizeFormat {
  uint32_t size;
  PictureFormat format;
};

// clang-format off
constexpr std::array<SizeFormat, 8> kAcceptedSizes = {{
    // size              format
    {kScrBitmapSize,     PictureFormat::Scr},   // bitmap only
    {kScrBitmapHobeta,   PictureFormat::Scr},   // Hobeta header + bitmap
    {kScrFullSize,       PictureFormat::Scr},   // bitmap + attributes
    {kScrFullHobeta,     PictureFormat::Scr},   // Hobeta header + bitmap + attributes
    {kXpicSize,          PictureFormat::Xpic},  // three planes
    {kXpicHobeta,        PictureFormat::Xpic},  // Hobeta header + three planes
    {kBmp2Size,          PictureFormat::Bmp},   // 2 colours
    {kBmp16Size,         PictureFormat::Bmp},   // 16 colours
}};
// clang-format on

// Only sizes below 64 KB are compared; a larger file is never a picture, even
// when its size matches an accepted one in the low 16 bits.
constexpr uint32_t kLargestComparedSize = 65535;

}  // namespace

PictureFormat FormatForSize(uint32_t size) {
  if (size > kLargestComparedSize) return PictureFormat::None;
  auto it = std::find_if(kAcceptedSizes.begin(), kAcceptedSizes.end(),
                         [size](const SizeFormat& entry) { return entry.size == size; });
  return it == kAcceptedSizes.end() ? PictureFormat::None : it->format;
}

bool LoadPicture(int16_t x, int16_t y, std::string_view name, uint8_t scale) {
  // The extension and size decide (the size alone for the first formats);
  // the reader reads the file opened here, not the name again, and whatever
  // it does not take is closed when the loan ends.
  // No read of an earlier file may stand for this one's.
  NotePictureReadFailed(false, 0);
  DosFile file;
  uint32_t size = 0;
  if (!TakeLentFile(name, file, size)) {
    if (DosOpenRead(file, name) != kDosOk) return false;
    if (DosFileSize(file, size) != kDosOk) {
      DosClose(file);
      return false;
    }
  }
  PictureKind kind = RecognizePicture(name, size);
  if (kind.format == PictureFormat::None &&
      RecognizePicture(name, size, true).format != PictureFormat::None) {
    // Only a file no other rule takes is looked into for a +3DOS header.
    std::array<uint8_t, kPlus3MagicBytes> head{};
    size_t count = 0;
    errno = 0;
    if (DosRead(file, head, count) != kDosOk) {
      NotePictureReadFailed(true, errno);  // a disk that fails the read, not "no picture"
      DosClose(file);
      return false;
    }
    DosSeek(file, 0);
    if (HasPlus3Header(std::span(head).first(count))) kind = RecognizePicture(name, size, true);
  }
  // A tape, snapshot or disk image shows its first screen; a picture is
  // read as it always was, whatever the extension.
  if (kind.format == PictureFormat::None && MayHoldScreens(name, size)) {
    DosClose(file);
    size_t count = 0;
    return LoadContainerPicture(x, y, name, scale, 0, count);
  }
  const PictureFileLoan loan(file, name, size);
  switch (kind.format) {
    case PictureFormat::Scr:
      return LoadScr(x, y, name, scale);
    case PictureFormat::Xpic:
      return LoadXpic(x, y, name, scale);
    case PictureFormat::Bmp:
      return LoadBmp(x, y, name, scale);
    case PictureFormat::Extra:
      return LoadExtraPicture(x, y, name, scale, kind);
    case PictureFormat::None:
      break;
  }
  return false;
}

std::string ExtensionOf(std::string_view name) {
  const size_t dot = name.find('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}
