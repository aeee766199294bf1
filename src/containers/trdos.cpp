// TR-DOS disks and files: the TRD image with its catalogue in the first eight
// sectors, the SCL archive of entries followed by their sectors, and the
// Hobeta file of one entry. A screen is a file whose length is 6912,
// whatever its type letter.
#include <cstring>

#include "containers/byte_reader.h"
#include "containers/containers.h"

namespace {

// clang-format off
constexpr size_t   kSectorBytes      = 256;
constexpr size_t   kSectorsPerTrack  = 16;
constexpr size_t   kCatalogueEntries = 128;
constexpr size_t   kTrdEntryBytes    = 16;   // name 8, type, start, length, sectors, sector, track
constexpr size_t   kSclEntryBytes    = 14;   // the TRD entry without sector and track
constexpr size_t   kNameBytes        = 8;
constexpr size_t   kLengthAt         = 11;
constexpr size_t   kSectorCountAt    = 13;
constexpr size_t   kFirstSectorAt    = 14;
constexpr size_t   kFirstTrackAt     = 15;
constexpr uint8_t  kEndOfCatalogue   = 0x00;
constexpr uint8_t  kDeletedFile      = 0x01;
constexpr size_t   kSclSignatureBytes = 8;   // "SINCLAIR", then the count
constexpr size_t   kHobetaHeaderBytes = 17;
// clang-format on

bool IsScreenEntry(const ByteSpan& file, size_t entryAt) {
  return file.Word(entryAt + kLengthAt) == kContainerScreenBytes;
}

}  // namespace

ContainerScreens ReadTrdScreens(std::span<const uint8_t> bytes) {
  const ByteSpan file{bytes};
  ContainerScreens screens;
  // An image may be shorter than a whole disk: the catalogue and each file
  // are read as far as the image reaches.
  for (size_t n = 0; n < kCatalogueEntries; ++n) {
    const size_t entryAt = n * kTrdEntryBytes;
    if (!file.Has(entryAt, kTrdEntryBytes)) break;
    const uint8_t first = file.Byte(entryAt);
    if (first == kEndOfCatalogue) break;
    if (first == kDeletedFile || !IsScreenEntry(file, entryAt)) continue;
    const size_t dataAt = (file.Byte(entryAt + kFirstTrackAt) * kSectorsPerTrack +
                           file.Byte(entryAt + kFirstSectorAt)) *
                          kSectorBytes;
    if (!file.Has(dataAt, kContainerScreenBytes)) continue;
    screens.push_back(ScreenAt(bytes, dataAt, NameField(file, entryAt, kNameBytes)));
  }
  return screens;
}

ContainerScreens ReadSclScreens(std::span<const uint8_t> bytes) {
  const ByteSpan file{bytes};
  if (!file.Has(0, kSclSignatureBytes + 1) || std::memcmp(bytes.data(), "SINCLAIR", 8) != 0)
    return {};
  const size_t count = file.Byte(kSclSignatureBytes);
  const size_t entriesAt = kSclSignatureBytes + 1;
  ContainerScreens screens;
  size_t dataAt = entriesAt + count * kSclEntryBytes;
  for (size_t n = 0; n < count; ++n) {
    const size_t entryAt = entriesAt + n * kSclEntryBytes;
    if (!file.Has(entryAt, kSclEntryBytes)) break;
    const size_t stored = file.Byte(entryAt + kSectorCountAt) * kSectorBytes;
    // A damaged entry whose sectors cannot hold its screen would give the
    // next file's bytes, or the same bytes twice.
    if (IsScreenEntry(file, entryAt) && stored >= kContainerScreenBytes &&
        file.Has(dataAt, kContainerScreenBytes))
      screens.push_back(ScreenAt(bytes, dataAt, NameField(file, entryAt, kNameBytes)));
    dataAt += stored;
  }
  return screens;
}

ContainerScreens ReadHobetaScreens(std::span<const uint8_t> bytes) {
  // The header's checksum is not tested: real files with a wrong one exist.
  const ByteSpan file{bytes};
  if (!file.Has(0, kHobetaHeaderBytes) || !IsScreenEntry(file, 0) ||
      !file.Has(kHobetaHeaderBytes, kContainerScreenBytes))
    return {};
  return {ScreenAt(bytes, kHobetaHeaderBytes, NameField(file, 0, kNameBytes))};
}
