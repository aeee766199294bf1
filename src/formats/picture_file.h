// The file handling every reader and writer shares: a picture file opened,
// its size checked, a Hobeta header skipped and its bytes read in one call;
// and a whole output written in one call that replaces the target only once
// every byte is on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dos.h"

// Which sizes a reader takes and which of them carry no Hobeta header; every
// other accepted size starts with the 17-byte header, skipped unread.
struct PictureFileRule {
  std::span<const uint32_t> acceptedSizes;    // empty: every size (the size was tested before)
  std::span<const uint32_t> headerlessSizes;  // read from byte 0
};

// Bytes before the picture data in a file of this size: 0 or the header.
uint32_t PictureDataOffset(const PictureFileRule& rule, uint32_t size);

enum class PictureFileRead : uint8_t {
  Read,       // up to into.size() bytes after the header read; count says how many
  NotOpened,  // missing, unreadable, a directory, not a regular file
  WrongSize,  // opened but of a size the rule does not accept (closed again)
  NotRead,    // the host reported an error while the bytes were read (closed again)
};

// Opens the named file read-only, takes its size, tests it against the rule,
// skips the header and reads up to into.size() bytes. A short file is no
// failure (`count` says how many bytes arrived); a read the host reports as
// failed is, so that a damaged disk never shows as an empty picture.
PictureFileRead ReadPictureFile(std::string_view name, const PictureFileRule& rule,
                                std::span<uint8_t> into, size_t& count, uint32_t& size);

// The same for a whole file of any size below 64 KiB, read from byte 0; the
// file's size comes back in `size`, the bytes read in `count`.
PictureFileRead ReadWholePictureFile(std::string_view name, std::span<uint8_t> into, size_t& count,
                                     uint32_t& size);

// Whether the last picture read (a picture file, or a container read whole)
// met a read error the host reported, for a caller that tells the user why a
// picture was not shown, and the host's error number (errno) then, 0 where
// none is known. Each read sets them anew.
bool LastPictureReadFailed();
int LastPictureReadError();
void NotePictureReadFailed(bool failed, int error);

// A file LoadPicture opened to learn its size, lent for as long as this
// record lives to the reader it then calls, so that a picture is opened once:
// ReadPictureFile of the same name reads the lent file instead of opening the
// name again. A file no reader took is closed when the loan ends.
// Takes the file on loan when it is the one lent under `name` (its size in
// `size`); false, with nothing taken, otherwise. LoadPicture takes a lent
// file too, so a caller can lend a file it opened by other means.
bool TakeLentFile(std::string_view name, DosFile& file, uint32_t& size);

struct PictureFileLoan {
  PictureFileLoan(DosFile& file, std::string_view name, uint32_t size);
  ~PictureFileLoan();
  PictureFileLoan(const PictureFileLoan&) = delete;
  PictureFileLoan& operator=(const PictureFileLoan&) = delete;
};

// Writes `bytes` as the whole file `name`: an empty name fails; the bytes go
// to a temporary file beside the target that replaces it only when all were
// written, and the target then carries the archive attribute alone, so a
// read-only, hidden or system target is replaced. On failure the target
// keeps its content and its attributes.
bool WritePictureFile(std::string_view name, std::span<const uint8_t> bytes);

// While `into` is set, WritePictureFile makes no file: it hands the bytes it
// was given to `into`, for a caller that writes them where it chooses (the
// converter, by host path). Null ends it.
void CapturePictureFile(std::vector<uint8_t>* into);

// While it lives, WritePictureFile hands each file to the DOS layer's
// background replace and returns once the write is under way (true); the
// batch conversion reads and draws the next picture meanwhile.
// AwaitPictureWrite tells how the write ended. Its end waits for a write
// still under way.
struct BackgroundPictureWrites {
  BackgroundPictureWrites();
  ~BackgroundPictureWrites();
  BackgroundPictureWrites(const BackgroundPictureWrites&) = delete;
  BackgroundPictureWrites& operator=(const BackgroundPictureWrites&) = delete;
};
// Whether a write handed on is still to be awaited.
bool PictureWritePending();
// Waits for it: true when the file was written whole and named, or when none
// was handed on.
bool AwaitPictureWrite();
