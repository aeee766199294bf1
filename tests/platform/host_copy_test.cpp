// The kernel's file-to-file copy: whole transfers on one file system and
// across two, a limit that is kept, and a source it cannot copy from.
#include "platform/host_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 5);
  return bytes;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class HostCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velonyx-copy-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
  }
  void TearDown() override {
    if (mounted_) umount2((base_ / "other").c_str(), MNT_DETACH);
    fs::remove_all(base_);
  }

  fs::path Source(size_t size) {
    const fs::path path = base_ / "source";
    std::ofstream(path, std::ios::binary) << Pattern(size);
    return path;
  }

  fs::path base_;
  bool mounted_ = false;
};

TEST_F(HostCopyTest, CopiesWholeFilesInFewTransfersOnOneOrTwoFileSystems) {
  constexpr size_t kSize = (size_t{3} << 20) + 5;
  const fs::path source = Source(kSize);
  fs::create_directory(base_ / "other");
  mounted_ = mount("velonyx", (base_ / "other").c_str(), "tmpfs", 0, "size=8m") == 0;
  for (const fs::path& target : {base_ / "copy", base_ / "other" / "copy"}) {
    if (target.parent_path() != base_ && !mounted_) continue;  // no second file system here
    SCOPED_TRACE(target);
    const int in = open(source.c_str(), O_RDONLY);
    const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    HostCopyWay way = HostCopyWay::FileRange;
    size_t copied = 0;
    int error = 0;
    // One call moves everything asked for; the next says the source ended.
    EXPECT_EQ(HostCopyBytes(in, out, size_t{1} << 20, way, copied, error), HostCopy::Copied);
    EXPECT_EQ(copied, size_t{1} << 20);
    EXPECT_EQ(HostCopyBytes(in, out, size_t{64} << 20, way, copied, error), HostCopy::Copied);
    EXPECT_EQ(copied, kSize - (size_t{1} << 20));
    EXPECT_EQ(HostCopyBytes(in, out, size_t{64} << 20, way, copied, error), HostCopy::Copied);
    EXPECT_EQ(copied, 0u);
    EXPECT_NE(way, HostCopyWay::None);
    close(in);
    close(out);
    EXPECT_EQ(ReadAll(target), ReadAll(source));
  }
}

// A pipe is no file the kernel copies from: nothing is taken from it, and the
// caller is told to read it itself.
TEST_F(HostCopyTest, APipeIsLeftToTheCaller) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(write(pipeEnds[1], "abc", 3), 3);
  const int out = open((base_ / "copy").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  HostCopyWay way = HostCopyWay::FileRange;
  size_t copied = 99;
  int error = 0;
  EXPECT_EQ(HostCopyBytes(pipeEnds[0], out, 4096, way, copied, error), HostCopy::Unsupported);
  EXPECT_EQ(way, HostCopyWay::None);
  EXPECT_EQ(copied, 0u);
  char left[4] = {};
  EXPECT_EQ(read(pipeEnds[0], left, sizeof left), 3);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  close(out);
}

// A full file system: what moved is reported, then the error.
TEST_F(HostCopyTest, AFullTargetReportsWhatMovedThenTheError) {
  const fs::path source = Source(size_t{1} << 20);
  fs::create_directory(base_ / "other");
  mounted_ = mount("velonyx", (base_ / "other").c_str(), "tmpfs", 0, "size=256k") == 0;
  if (!mounted_) GTEST_SKIP() << "cannot mount a small file system here";
  const int in = open(source.c_str(), O_RDONLY);
  const int out = open((base_ / "other" / "copy").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  HostCopyWay way = HostCopyWay::FileRange;
  size_t copied = 0, total = 0;
  int error = 0;
  HostCopy result;
  while ((result = HostCopyBytes(in, out, size_t{1} << 20, way, copied, error)) ==
             HostCopy::Copied &&
         copied > 0)
    total += copied;
  EXPECT_EQ(result, HostCopy::Failed);
  EXPECT_EQ(error, ENOSPC);
  EXPECT_LT(total, size_t{1} << 20);
  close(in);
  close(out);
}

}  // namespace
