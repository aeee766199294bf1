// Copying one file on real folders: content, the progress bar's segments, a
// same-file target refused, and failures that leave every file as it was.
#include "fileops/copy_file.h"

#include <sys/mount.h>
#include <unistd.h>

#include "fileops/fileops_fixture.h"
#include "fileops/progress.h"
#include "platform/dos.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/dos_unprivileged.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/file_size_limit.h"
#include "support/sha256.h"

namespace {

class CopyFile : public FileOpsTest {
 protected:
  void SetUp() override {
    FileOpsTest::SetUp();
    ComputeProgressWindow(110);
    SetColor(kProgressTextColour);
    SetTextJustify(kCenterText, kTopText);
  }

  bool Copy(std::string_view source, std::string_view target) {
    return CopyOneFile(source, target, target, false);
  }

  // Columns of the bar's middle row that are done (colour 10), from its left.
  static int DoneColumns() {
    const ProgressWindow& p = Progress();
    int done = 0;
    while (done <= p.barWidth && GetPixel(p.barLeft + done, kBarBottom) == kBarDoneColour) ++done;
    for (int x = p.barLeft + done; x <= p.barLeft + p.barWidth; ++x)
      if (GetPixel(x, kBarBottom) != kBarColour) return -1;  // not one bar
    return done;
  }
};

TEST_F(CopyFile, ProgressWindowInEachMode) {
  const struct {
    int16_t mode;
    int16_t width;
  } cases[] = {{kMode640x480, 417}, {kMode800x600, 577}, {kMode1024x768, 801}};
  for (const auto& c : cases) {
    ASSERT_EQ(InitGraph(c.mode), kGrOk);
    ComputeProgressWindow(110);
    const ProgressWindow& p = Progress();
    EXPECT_EQ(p.windowLeft, 111) << c.mode;
    EXPECT_EQ(p.windowWidth, c.width) << c.mode;
    EXPECT_EQ(p.barLeft, 116) << c.mode;
    EXPECT_EQ(p.barWidth, c.width - 10) << c.mode;
  }
}

TEST_F(CopyFile, CopiesEverySizeWholeAndFillsTheBar) {
  const ProgressWindow& p = Progress();
  EXPECT_EQ(p.windowLeft, 111);
  EXPECT_EQ(p.windowWidth, 417);
  // The last takes several transfers.
  for (size_t size : {size_t{0}, size_t{1}, kCopyBlockBytes, kCopyBlockBytes + 1, size_t{300000},
                      (size_t{5} << 20) + 3}) {
    SCOPED_TRACE(size);
    const fs::path source = Make(c_ / "SRC.BIN", size, static_cast<unsigned>(size));
    const std::string digest = Sha256OfFile(source);
    ASSERT_TRUE(Copy("C:\\SRC.BIN", "D:\\DST.BIN"));
    EXPECT_EQ(Sha256OfFile(d_ / "DST.BIN"), digest);
    EXPECT_EQ(Sha256OfFile(source), digest);
    EXPECT_EQ(DoneColumns(), p.barWidth + 1);
    EXPECT_EQ(TemporaryFiles(), 0u);
  }
  // Wide panels leave a bar of 47 pixels: 4 MiB make more blocks than that,
  // segments of no width, and still the whole bar at the end.
  ComputeProgressWindow(290);
  ASSERT_EQ(Progress().barWidth, 47);
  const fs::path source = Make(c_ / "BIG.BIN", size_t{4} << 20, 11);
  ASSERT_TRUE(Copy("C:\\BIG.BIN", "D:\\BIG.BIN"));
  EXPECT_EQ(Sha256OfFile(d_ / "BIG.BIN"), Sha256OfFile(source));
  EXPECT_EQ(DoneColumns(), 48);
}

// Every frame shown during a copy in large transfers is one the segment by
// segment drawing would show: the bar done up to a whole number of segments
// (one column more, as each segment ends on the next one's first column),
// and finally the whole bar.
TEST_F(CopyFile, EveryFrameOfALargeCopyShowsWholeSegments) {
  const ProgressWindow& p = Progress();
  const size_t size = (size_t{6} << 20) + 5;  // 97 blocks: segments of 4 pixels
  const int step = p.barWidth / static_cast<int>(size / kCopyBlockBytes + 1);
  ASSERT_EQ(step, 4);
  Make(c_ / "SRC.BIN", size, 12);
  FillProgressBar(kBarColour);
  KeyPressed();  // the first frame is shown, as the file manager's key wait shows it
  HeadlessAdvanceMs(100);
  std::vector<int> shown;
  HeadlessSetPresentHook([&] {
    shown.push_back(DoneColumns());
    HeadlessAdvanceMs(20);  // the next transfer may be shown too
  });
  ASSERT_TRUE(Copy("C:\\SRC.BIN", "D:\\DST.BIN"));
  HeadlessSetPresentHook(nullptr);
  ASSERT_GE(shown.size(), 3u);  // it moved on at least twice before the end
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(shown[i], 1);
    EXPECT_EQ((shown[i] - 1) % step, 0);
    if (i > 0) {
      EXPECT_GE(shown[i], shown[i - 1]);
    }
  }
  EXPECT_EQ(shown.back(), p.barWidth + 1);
}

// A write that stops part way leaves the segments of the blocks read so far:
// 131070 bytes make three blocks of a third of the bar each, and the second
// block's segment is drawn when its write falls short.
TEST_F(CopyFile, BarGrowsOneSegmentPerBlock) {
  Make(c_ / "SRC.BIN", 2 * kCopyBlockBytes);
  DosInjectWriteFailure(kCopyBlockBytes + 100);
  EXPECT_FALSE(Copy("C:\\SRC.BIN", "D:\\DST.BIN"));
  const int step = Progress().barWidth / 3;
  EXPECT_EQ(DoneColumns(), 2 * step + 1);
}

// The same when the host's own copy meets a full disk (a file size limit
// fails its writes alike): the bar shows the blocks up to the one that fell
// short, never the whole bar of a finished copy.
TEST_F(CopyFile, AFullDiskLeavesTheSegmentsOfTheBlocksReached) {
  Make(c_ / "SRC.BIN", 2 * kCopyBlockBytes);
  const int step = Progress().barWidth / 3;
  for (const auto& [limit, segments] : {std::pair{size_t{0}, 1}, std::pair{kCopyBlockBytes + 100, 2}}) {
    SCOPED_TRACE(limit);
    {
      const FileSizeLimit full(limit);
      EXPECT_FALSE(Copy("C:\\SRC.BIN", "D:\\DST.BIN"));
    }
    EXPECT_EQ(DoneColumns(), segments * step + 1);
    EXPECT_FALSE(fs::exists(d_ / "DST.BIN"));
    EXPECT_EQ(TemporaryFiles(), 0u);
  }
}

TEST_F(CopyFile, FailuresLeaveSourceAndExistingTargetAsTheyWere) {
  struct Case {
    const char* what;
    const char* source;
    const char* target;
    long writeFailsAfter = -1;
    long readFailsAfter = -1;
    bool renameFails = false;
  };
  const Case cases[] = {
      {"write fails at once", "C:\\SRC.BIN", "D:\\OLD.BIN", 0},
      {"short write in the second block", "C:\\SRC.BIN", "D:\\OLD.BIN", kCopyBlockBytes + 7},
      {"short write in the last byte", "C:\\SRC.BIN", "D:\\OLD.BIN", 3 * kCopyBlockBytes - 1},
      {"short write of a new target", "C:\\SRC.BIN", "D:\\NEW.BIN", 100},
      {"read error in the first block", "C:\\SRC.BIN", "D:\\OLD.BIN", -1, 10},
      {"read error in the third block", "C:\\SRC.BIN", "D:\\NEW.BIN", -1, 2 * kCopyBlockBytes + 1},
      {"rename fails over a target", "C:\\SRC.BIN", "D:\\OLD.BIN", -1, -1, true},
      {"rename fails for a new target", "C:\\SRC.BIN", "D:\\NEW.BIN", -1, -1, true},
      {"missing source", "C:\\NONE.BIN", "D:\\OLD.BIN"},
      {"target folder missing", "C:\\SRC.BIN", "D:\\NODIR\\OLD.BIN"},
      {"target is a directory", "C:\\SRC.BIN", "D:\\SUB"},
      {"source is a directory", "C:\\SUBDIR", "D:\\OLD.BIN"},
      {"no such drive", "C:\\SRC.BIN", "Q:\\OLD.BIN"},
  };
  Make(c_ / "SRC.BIN", 3 * kCopyBlockBytes, 7);
  Make(d_ / "OLD.BIN", 5000, 8);
  fs::create_directories(d_ / "SUB");
  fs::create_directories(c_ / "SUBDIR");
  const Digests before = DigestsOf(base_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DosInjectWriteFailure(c.writeFailsAfter);
    DosInjectReadFailure(c.readFailsAfter);
    DosInjectRenameFailure(c.renameFails);
    EXPECT_FALSE(Copy(c.source, c.target));
    DosInjectWriteFailure(-1);
    DosInjectReadFailure(-1);
    DosInjectRenameFailure(false);
    EXPECT_EQ(DigestsOf(base_), before);
    EXPECT_EQ(TemporaryFiles(), 0u);
  }
}

// A file system too small for the copy: the write fails for real.
TEST_F(CopyFile, DiskFullLeavesTheTargetAsItWas) {
  const fs::path small = base_ / "small";
  fs::create_directories(small);
  if (mount("velonyx", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  Make(c_ / "SRC.BIN", 200000, 9);
  Make(small / "OLD.BIN", 40000, 10);
  DosSetDrives({{'C', c_}, {'D', small}}, 'C');
  const Digests before = DigestsOf(base_);
  EXPECT_FALSE(Copy("C:\\SRC.BIN", "D:\\OLD.BIN"));
  EXPECT_FALSE(Copy("C:\\SRC.BIN", "D:\\NEW.BIN"));
  // Source and target on the full file system: the host's own copy fails.
  EXPECT_FALSE(Copy("D:\\OLD.BIN", "D:\\OLD2.BIN"));
  EXPECT_FALSE(Copy("D:\\OLD.BIN", "D:\\OLD.BIN"));
  EXPECT_EQ(DigestsOf(base_), before);
  EXPECT_EQ(TemporaryFiles(), 0u);
}

// Two drives, a linked folder, a link to the file and a hard link all reach
// the source under another name: the copy writes nothing.
TEST_F(CopyFile, SameFileTargetIsRefused) {
  Make(c_ / "SRC.BIN", 100000, 3);
  fs::create_directories(c_ / "LINKS");
  fs::create_symlink(c_ / "SRC.BIN", c_ / "LINKS" / "SOFT.BIN");
  fs::create_hard_link(c_ / "SRC.BIN", c_ / "LINKS" / "HARD.BIN");
  fs::create_directory_symlink(c_, d_ / "ALIAS");
  DosSetDrives({{'C', c_}, {'D', d_}, {'E', c_}}, 'C');
  const Digests before = DigestsOf(base_);
  for (const char* target : {"C:\\SRC.BIN", "E:\\SRC.BIN", "D:\\ALIAS\\SRC.BIN",
                             "C:\\LINKS\\SOFT.BIN", "C:\\LINKS\\HARD.BIN"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(Copy("C:\\SRC.BIN", target));
    EXPECT_EQ(DigestsOf(base_), before);
    EXPECT_EQ(TemporaryFiles(), 0u);
  }
}

// A kernel file reports no size, yet has content: the copy reads it all.
TEST_F(CopyFile, AFileThatReportsNoSizeIsCopiedWhole) {
  if (!fs::exists("/proc/version")) GTEST_SKIP() << "no /proc here";
  DosSetDrives({{'C', c_}, {'D', d_}, {'P', "/proc"}}, 'C');
  ASSERT_TRUE(Copy("P:\\VERSION", "D:\\VERSION"));
  EXPECT_FALSE(Read(d_ / "VERSION").empty());
  EXPECT_EQ(Read(d_ / "VERSION"), Read("/proc/version"));
}

TEST_F(CopyFile, ReadOnlySourceCopiesAndReadOnlyTargetIsReplaced) {
  const fs::path source = Make(c_ / "SRC.BIN", 70000, 4);
  const fs::path target = Make(d_ / "OLD.BIN", 10, 5);
  fs::permissions(source, fs::perms::owner_write, fs::perm_options::remove);
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::remove);
  dos_test::RunUnprivileged(base_, [&] {
    uint8_t attr = 0;
    ASSERT_EQ(DosGetAttr("D:\\OLD.BIN", attr), kDosOk);
    EXPECT_TRUE(attr & kAttrReadOnly);
    ASSERT_TRUE(Copy("C:\\SRC.BIN", "D:\\OLD.BIN"));
    EXPECT_EQ(Sha256OfFile(target), Sha256OfFile(source));
    EXPECT_EQ(Content(70000, 4), Read(target));
    EXPECT_EQ(TemporaryFiles(), 0u);
  });
}

// A read-only target whose copy fails keeps its content and stays read-only.
TEST_F(CopyFile, FailedCopyOverAReadOnlyTargetKeepsItReadOnly) {
  Make(c_ / "SRC.BIN", 70000, 4);
  const fs::path target = Make(d_ / "OLD.BIN", 10, 5);
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::remove);
  const Digests before = DigestsOf(base_);
  dos_test::RunUnprivileged(base_, [&] {
    DosInjectWriteFailure(1000);
    EXPECT_FALSE(Copy("C:\\SRC.BIN", "D:\\OLD.BIN"));
    uint8_t attr = 0;
    ASSERT_EQ(DosGetAttr("D:\\OLD.BIN", attr), kDosOk);
    EXPECT_TRUE(attr & kAttrReadOnly);
    EXPECT_EQ(DigestsOf(base_), before);
  });
}

TEST_F(CopyFile, EraseFileClearsReadOnlyFirst) {
  const fs::path file = Make(c_ / "GONE.BIN", 10);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  dos_test::RunUnprivileged(base_, [&] {
    EXPECT_TRUE(EraseFile("C:\\GONE.BIN"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(EraseFile("C:\\GONE.BIN"));
  });
}

}  // namespace
