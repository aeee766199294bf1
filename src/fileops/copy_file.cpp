#include "fileops/copy_file.h"

#include <array>
#include <cstdint>
#include <memory>

#include "fileops/progress.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

using CopyBuffer = std::array<uint8_t, kCopyBlockBytes>;

// The segments of blocks `first` to `last`, as drawing each one and the text
// over it in turn would leave them: the segments of one step each touch or
// overlap the next, so they make one rectangle, and the text sets the same
// pixels each time it is written.
void FillBarSegments(int first, int last, int step, std::string_view text) {
  const ProgressWindow& p = Progress();
  Bar(p.barLeft + first * step, kBarTop, p.barLeft + last * step + step, kBarBottom);
  WriteProgressText(text);
}

void FillWholeBar(std::string_view text) {
  const ProgressWindow& p = Progress();
  Bar(p.barLeft, kBarTop, p.barLeft + p.barWidth, kBarBottom);
  WriteProgressText(text);
}

// Where the host copies inside itself, each transfer is sized to take about
// one frame: few calls on a fast disk (a 256 MiB file in under 20), while on
// a slow one the bar still moves on many times a second.
struct TransferSize {
  static constexpr size_t kLeast = size_t{64} << 10, kMost = size_t{64} << 20;
  static constexpr uint64_t kShortMs = 8, kLongMs = 32;
  size_t bytes = size_t{1} << 20;

  void After(uint64_t ms, size_t moved) {
    if (moved < bytes) return;  // the source ended, or the buffer was used
    if (ms < kShortMs && bytes < kMost) bytes *= 2;
    if (ms > kLongMs && bytes > kLeast) bytes /= 2;
  }
};

// Through the buffer, transfers keep the file offsets on whole host pages:
// 65535-byte transfers would start each one inside a page, which costs the
// host about a third of its copying speed.
constexpr size_t kHostPageBytes = 4096;
constexpr size_t kBufferTransferBytes = kCopyBlockBytes / kHostPageBytes * kHostPageBytes;

// Copies `source` to `target`, drawing the bar as one segment for each
// 65535-byte block read would (also for a block whose write fell short) and
// the whole bar at the end; false on the first failing or short transfer.
bool CopyBlocks(DosFile& source, DosFile& target, CopyBuffer& buffer, int step,
                std::string_view targetName) {
  uint64_t read = 0;
  int segments = 0;
  TransferSize transfer;
  for (;;) {
    size_t got = 0, put = 0;
    const uint64_t startMs = MonotonicMs();
    const bool ok = DosCopyBlock(source, target, transfer.bytes,
                                 std::span(buffer.data(), kBufferTransferBytes), got,
                                 put) == kDosOk;
    transfer.After(MonotonicMs() - startMs, got);
    read += got;
    // The host's own copy reports nothing moved when it fails (a full disk);
    // the block it was in is the one whose write fell short, and its segment
    // is drawn as for a block read. Only the end of the source fills the bar.
    if (!ok && got == 0) ++read;
    if (ok && got == 0) FillWholeBar(targetName);
    const int first = segments;
    while (static_cast<uint64_t>(segments) * kCopyBlockBytes < read) ++segments;
    // Segments of no width after the first add nothing to the bar: a file of
    // more blocks than the bar has pixels keeps its first column until the end.
    if (segments > first && (step > 0 || first == 0))
      FillBarSegments(first, segments - 1, step, targetName);
    PresentProgress();
    if (!ok || put != got) return false;
    if (got == 0) return true;
  }
}

}  // namespace

bool CopyOneFile(std::string_view source, std::string_view target, std::string_view shown,
                 bool forMove, std::optional<DosCallSequence>* lookups) {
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
  if (lookups) lookups->reset();
  if (ok) DosReserveSpace(copy, size);
  ok = ok && CopyBlocks(from, copy, *buffer, step, shown);
  if (ok)
    ok = DosClose(copy) == kDosOk;
  else
    DosDiscard(copy);
  DosClose(from);
  return ok;
}

bool EraseFile(std::string_view path, const DosEntryState* onlyIf) {
  // Erased as if its attributes were cleared first, without changing them: a
  // failed erase leaves a read-only file read-only, and the erase of a link
  // never touches the file it leads to.
  return DosErase(path, true, onlyIf) == kDosOk;
}
