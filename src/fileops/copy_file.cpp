#include "fileops/copy_file.h"

#include <array>
#include <cstdint>
#include <memory>

#include "fileops/progress.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

using CopyBuffer = std::array<uint8_t, kCopyBlockBytes>;

void FillBarSegment(int block, int step) {
  const ProgressWindow& p = Progress();
  const int left = p.barLeft + block * step;
  Bar(left, kBarTop, left + step, kBarBottom);
}

void FillWholeBar() {
  const ProgressWindow& p = Progress();
  Bar(p.barLeft, kBarTop, p.barLeft + p.barWidth, kBarBottom);
}

// Transfers keep the file offsets on whole host pages: 65535-byte transfers
// would start each one inside a page, which costs the host about a third of
// its copying speed. The bar still grows one segment per 65535-byte block.
constexpr size_t kHostPageBytes = 4096;
constexpr size_t kTransferBytes = kCopyBlockBytes / kHostPageBytes * kHostPageBytes;

// Copies `source` to `target`, drawing one bar segment for each block read
// (also for a block whose write fell short) and the whole bar at the end;
// false on the first failing or short transfer.
bool CopyBlocks(DosFile& source, DosFile& target, CopyBuffer& buffer, int step,
                std::string_view targetName) {
  uint64_t read = 0;
  int segments = 0;
  for (;;) {
    size_t got = 0, put = 0;
    const bool ok =
        DosCopyBlock(source, target, std::span(buffer.data(), kTransferBytes), got, put) == kDosOk;
    read += got;
    if (got == 0) {
      FillWholeBar();
      WriteProgressText(targetName);
    }
    for (; static_cast<uint64_t>(segments) * kCopyBlockBytes < read; ++segments) {
      FillBarSegment(segments, step);
      WriteProgressText(targetName);
    }
    PresentProgress();
    if (!ok || put != got) return false;
    if (got == 0) return true;
  }
}

}  // namespace

bool CopyOneFile(std::string_view source, std::string_view target, std::string_view shown,
                 bool forMove) {
  auto buffer = std::make_unique<CopyBuffer>();
  FillProgressBar(kBarColour);
  WriteProgressText(shown);
  SetFillStyle(kSolidFill, kBarDoneColour);

  DosFile from;
  if (DosOpenRead(from, source) != kDosOk) return false;
  uint32_t size = 0;
  bool ok = DosFileSize(from, size) == kDosOk;
  const uint32_t blocks = size / kCopyBlockBytes + 1;
  const int step = static_cast<int>(static_cast<uint32_t>(Progress().barWidth) / blocks);

  // Writing a file over itself would destroy it: two drives or a link can
  // reach one host file under two names, and the replace refuses that.
  DosFile copy;
  const Durability durability = forMove ? Durability::kMoveTarget : Durability::kReplacedFlushed;
  ok = ok && DosReplaceFile(copy, target, source, durability) == kDosOk;
  if (ok) DosReserveSpace(copy, size);
  ok = ok && CopyBlocks(from, copy, *buffer, step, shown);
  if (ok)
    ok = DosClose(copy) == kDosOk;
  else
    DosDiscard(copy);
  DosClose(from);
  return ok;
}

bool EraseFile(std::string_view path) {
  // Erased as if its attributes were cleared first, without changing them: a
  // failed erase leaves a read-only file read-only, and the erase of a link
  // never touches the file it leads to.
  return DosErase(path, true) == kDosOk;
}
