// Reading a container file and showing one of its screens.
#include "formats/container_picture.h"

#include <cerrno>
#include <vector>

#include "formats/formats.h"
#include "formats/picture_file.h"
#include "picture/engine.h"
#include "platform/dos.h"

bool MayHoldScreens(std::string_view name, uint32_t size) {
  return size > kContainerScreenBytes && size <= kLargestContainerBytes &&
         ContainerKindForName(name) != ContainerKind::None;
}

bool ReadContainerFile(std::string_view name, ContainerKind& kind, ContainerScreens& screens) {
  screens.clear();
  if (ContainerKindForName(name) == ContainerKind::None) return false;
  DosFile file;
  if (DosOpenRead(file, name) != kDosOk) return false;
  uint32_t size = 0;
  std::vector<uint8_t> bytes;
  bool read = DosFileSize(file, size) == kDosOk && size <= kLargestContainerBytes;
  if (read) {
    // A file that shrank while it was read is taken as far as it went; a
    // read the host reports as failed is no container at all.
    bytes.resize(size);
    size_t got = 0, count = 0;
    bool failed = false;
    errno = 0;
    while (got < bytes.size()) {
      failed = DosRead(file, std::span(bytes).subspan(got), count) != kDosOk;
      if (failed || count == 0) break;
      got += count;
    }
    bytes.resize(got);
    NotePictureReadFailed(failed, errno);
    read = !failed;
  }
  DosClose(file);
  if (!read) return false;
  kind = ContainerKindOf(name, bytes);
  screens = ReadContainerScreens(kind, bytes);
  return !screens.empty();
}

bool LoadContainerPicture(int16_t x, int16_t y, std::string_view name, uint8_t scale,
                          size_t index, size_t& count) {
  ContainerKind kind = ContainerKind::None;
  ContainerScreens screens;
  count = 0;
  if (!ReadContainerFile(name, kind, screens)) return false;
  count = screens.size();
  if (index >= screens.size()) return false;
  ShowScrBytes(x, y, screens[index].bytes, scale);
  Engine().formatTag = ContainerTag(kind);
  return true;
}
