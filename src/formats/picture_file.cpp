// Opening, checking and reading picture files, and writing a whole output
// file safely, for every reader and writer.
#include "formats/picture_file.h"

#include <algorithm>

#include "formats/formats.h"
#include "platform/dos.h"

namespace {

bool Contains(std::span<const uint32_t> sizes, uint32_t size) {
  return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

}  // namespace

uint32_t PictureDataOffset(const PictureFileRule& rule, uint32_t size) {
  return Contains(rule.headerlessSizes, size) ? 0 : kHobetaHeaderSize;
}

PictureFileRead ReadPictureFile(std::string_view name, const PictureFileRule& rule,
                                std::span<uint8_t> into, size_t& count, uint32_t& size) {
  count = 0;
  size = 0;
  DosFile file;
  if (DosOpenRead(file, name) != kDosOk) return PictureFileRead::NotOpened;
  const bool sized = DosFileSize(file, size) == kDosOk;
  if (!rule.acceptedSizes.empty() && (!sized || !Contains(rule.acceptedSizes, size))) {
    DosClose(file);
    return PictureFileRead::WrongSize;
  }
  const uint32_t offset = PictureDataOffset(rule, size);
  if (offset != 0) DosSeek(file, offset);
  DosRead(file, into, count);
  DosClose(file);
  return PictureFileRead::Read;
}

// The one place where the writers touch a file: the DOS layer's safe replace
// writes a temporary file and renames it over the target only when complete.
bool WritePictureFile(std::string_view name, std::span<const uint8_t> bytes) {
  if (name.empty()) return false;
  DosFile file;
  if (DosReplaceFile(file, name) != kDosOk) return false;
  size_t count = 0;
  if (DosWrite(file, bytes, count) != kDosOk || count != bytes.size()) {
    DosDiscard(file);
    return false;
  }
  return DosClose(file) == kDosOk;
}
