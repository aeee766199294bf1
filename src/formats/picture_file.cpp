// Opening, checking and reading picture files, and writing a whole output
// file safely, for every reader and writer.
#include "formats/picture_file.h"

#include <algorithm>
#include <cerrno>

#include "formats/formats.h"
#include "platform/dos.h"

namespace {

bool Contains(std::span<const uint32_t> sizes, uint32_t size) {
  return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

// The file on loan, not yet read; null when there is none.
struct Loan {
  DosFile* file = nullptr;
  std::string_view name;
  uint32_t size = 0;
};

Loan& CurrentLoan() {
  static Loan loan;
  return loan;
}

// Opens `name`, or takes the lent file when it is the one lent; `sized`
// tells whether its size is known.
bool OpenPicture(std::string_view name, DosFile& file, uint32_t& size, bool& sized) {
  if (TakeLentFile(name, file, size)) {
    sized = true;
    return true;
  }
  if (DosOpenRead(file, name) != kDosOk) return false;
  sized = DosFileSize(file, size) == kDosOk;
  return true;
}

struct ReadFailure {
  bool failed = false;
  int error = 0;
};

ReadFailure& LastFailure() {
  static ReadFailure failure;
  return failure;
}

// Reads up to into.size() bytes, from `offset` when `seek`, and closes the
// file; a seek or read the host reports as failed is NotRead.
PictureFileRead ReadAndClose(DosFile& file, bool seek, uint32_t offset, std::span<uint8_t> into,
                             size_t& count) {
  errno = 0;
  const bool read =
      (!seek || DosSeek(file, offset) == kDosOk) && DosRead(file, into, count) == kDosOk;
  NotePictureReadFailed(!read, read ? 0 : errno);  // before the close can change errno
  DosClose(file);
  if (read) return PictureFileRead::Read;
  count = 0;
  return PictureFileRead::NotRead;
}

}  // namespace

bool LastPictureReadFailed() {
  return LastFailure().failed;
}

int LastPictureReadError() {
  return LastFailure().error;
}

void NotePictureReadFailed(bool failed, int error) {
  LastFailure() = ReadFailure{failed, failed ? error : 0};
}

bool TakeLentFile(std::string_view name, DosFile& file, uint32_t& size) {
  Loan& loan = CurrentLoan();
  if (loan.file == nullptr || loan.name != name) return false;
  file = *loan.file;
  *loan.file = DosFile{};  // the taker closes it now
  loan.file = nullptr;
  size = loan.size;
  return true;
}

PictureFileLoan::PictureFileLoan(DosFile& file, std::string_view name, uint32_t size) {
  CurrentLoan() = Loan{&file, name, size};
}

PictureFileLoan::~PictureFileLoan() {
  Loan& loan = CurrentLoan();
  if (loan.file != nullptr && DosFileOpen(*loan.file)) DosClose(*loan.file);
  loan = Loan{};
}

uint32_t PictureDataOffset(const PictureFileRule& rule, uint32_t size) {
  return Contains(rule.headerlessSizes, size) ? 0 : kHobetaHeaderSize;
}

PictureFileRead ReadPictureFile(std::string_view name, const PictureFileRule& rule,
                                std::span<uint8_t> into, size_t& count, uint32_t& size) {
  count = 0;
  size = 0;
  NotePictureReadFailed(false, 0);
  DosFile file;
  bool sized = false;
  if (!OpenPicture(name, file, size, sized)) return PictureFileRead::NotOpened;
  if (!rule.acceptedSizes.empty() && (!sized || !Contains(rule.acceptedSizes, size))) {
    DosClose(file);
    return PictureFileRead::WrongSize;
  }
  // A file opened just now stands at its start: only a header is skipped.
  const uint32_t offset = PictureDataOffset(rule, size);
  return ReadAndClose(file, offset != 0, offset, into, count);
}

PictureFileRead ReadWholePictureFile(std::string_view name, std::span<uint8_t> into, size_t& count,
                                     uint32_t& size) {
  count = 0;
  size = 0;
  NotePictureReadFailed(false, 0);
  DosFile file;
  bool sized = false;
  if (!OpenPicture(name, file, size, sized)) return PictureFileRead::NotOpened;
  if (!sized) {
    DosClose(file);
    return PictureFileRead::WrongSize;
  }
  return ReadAndClose(file, true, 0, into.first(std::min<size_t>(into.size(), size)), count);
}

// The one place where the writers touch a file: the DOS layer's safe replace
// writes a temporary file and renames it over the target only when complete.
namespace {

std::vector<uint8_t>*& Capture() {
  static std::vector<uint8_t>* into = nullptr;
  return into;
}

// While a batch lives, WritePictureFile hands its files on.
bool& WritesInBackground() {
  static bool on = false;
  return on;
}

}  // namespace

void CapturePictureFile(std::vector<uint8_t>* into) {
  Capture() = into;
}

BackgroundPictureWrites::BackgroundPictureWrites() {
  WritesInBackground() = true;
}

BackgroundPictureWrites::~BackgroundPictureWrites() {
  AwaitPictureWrite();
  WritesInBackground() = false;
}

bool PictureWritePending() {
  return DosReplacePending();
}

bool AwaitPictureWrite() {
  return DosAwaitReplace() == kDosOk;
}

bool WritePictureFile(std::string_view name, std::span<const uint8_t> bytes) {
  if (name.empty()) return false;
  if (std::vector<uint8_t>* into = Capture()) {
    into->assign(bytes.begin(), bytes.end());
    return true;
  }
  if (WritesInBackground()) return DosReplaceFileInBackground(name, bytes) == kDosOk;
  DosFile file;
  if (DosReplaceFile(file, name) != kDosOk) return false;
  size_t count = 0;
  if (DosWrite(file, bytes, count) != kDosOk || count != bytes.size()) {
    DosDiscard(file);
    return false;
  }
  return DosClose(file) == kDosOk;
}
