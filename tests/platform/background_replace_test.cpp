// Replaces handed to the background thread: what DosAwaitReplace gives back
// is what DosWrite and DosClose would have given, the file is whole or absent,
// no temporary is left, and the DOS layer learns of the new file as after a
// replace done in place.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/background_job.h"
#include "support/file_size_limit.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

std::string EntriesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
  return all;
}

class BackgroundReplace : public TempDriveTest {};

TEST_F(BackgroundReplace, GivesBackWhatAReplaceInPlaceWouldHave) {
  const std::vector<uint8_t> bytes(24694, 0xA5);
  const std::string content(bytes.begin(), bytes.end());
  struct Case {
    const char* what;
    const char* existing;  // content of the target before, or null
    rlim_t sizeLimit;      // 0: none
    bool written;
  };
  const Case cases[] = {
      {"a new file", nullptr, 0, true},
      {"a file replacing another", "old", 0, true},
      {"a new file the disk has no room for", nullptr, 1000, false},
      {"a replacement the disk has no room for", "old", 1000, false},
  };
  Write(c_ / "other.scr", "another picture");
  int folders = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own: a new file is named PIC.BMP, an existing one keeps its name.
    const std::string folder = "out" + std::to_string(folders++);
    const fs::path out = c_ / folder;
    const std::string file = c.existing ? "pic.bmp" : "PIC.BMP";
    fs::create_directory(out);
    if (c.existing) Write(out / file, c.existing);
    ASSERT_EQ(DosChDir("\\" + Upper(folder)), kDosOk);
    {
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit) limit.emplace(c.sizeLimit);
      ASSERT_EQ(DosReplaceFileInBackground("PIC.BMP", bytes), kDosOk);
      // The caller reads another file meanwhile.
      DosFile other;
      EXPECT_EQ(DosOpenRead(other, "\\OTHER.SCR"), kDosOk);
      DosClose(other);
      const uint16_t status = DosAwaitReplace();
      EXPECT_EQ(status == kDosOk, c.written) << status;
    }
    std::string name;
    uint32_t size = 0;
    if (c.written) {
      EXPECT_TRUE(Read(out / file) == content) << "the new file, whole";
      ASSERT_TRUE(DosTakeLastReplaced(name, size));
      EXPECT_EQ(name, "PIC.BMP");
      EXPECT_EQ(size, bytes.size());
    } else {
      EXPECT_FALSE(DosTakeLastReplaced(name, size));
      if (c.existing)
        EXPECT_EQ(Read(out / file), c.existing);
      else
        EXPECT_FALSE(fs::exists(out / file));
    }
    EXPECT_EQ(EntriesIn(out), c.existing || c.written ? file : "") << "no temporary left";
    EXPECT_EQ(DosAwaitReplace(), kDosOk) << "nothing more to wait for";
    ASSERT_EQ(DosChDir("\\"), kDosOk);
  }
}

TEST_F(BackgroundReplace, OneAtATimeEachWhole) {
  // Each call waits for the one before; a thousand files follow one another
  // as a batch writes them, and every one is there, whole.
  ASSERT_EQ(DosChDir("\\"), kDosOk);
  for (int i = 0; i < 1000; ++i) {
    const std::vector<uint8_t> bytes(100 + i % 7, static_cast<uint8_t>(i));
    ASSERT_EQ(DosReplaceFileInBackground("F" + std::to_string(i) + ".BIN", bytes), kDosOk);
    if (i % 2) ASSERT_EQ(DosAwaitReplace(), kDosOk);
  }
  ASSERT_EQ(DosAwaitReplace(), kDosOk);
  for (int i = 0; i < 1000; ++i) {
    const std::string text = Read(c_ / ("F" + std::to_string(i) + ".BIN"));
    ASSERT_TRUE(text == std::string(100 + i % 7, static_cast<char>(i))) << "file " << i;
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(c_)) ++entries;
  EXPECT_EQ(entries, 1000u) << "no temporary left";
}

TEST_F(BackgroundReplace, AFolderReplacedBeforeTheBackgroundThreadCreatesTheFileGetsNothing) {
  // The folder's identity is taken by the test of the target, as in a batch;
  // the write thread is kept busy while another folder takes the folder's
  // place, so the swap falls after the hand-off and before the create.
  fs::create_directory(c_ / "out");
  ASSERT_EQ(DosChDir("\\OUT"), kDosOk);
  const DosCallSequence sequence;
  ASSERT_FALSE(FileExists(DosHostTarget("", "pic.bmp")));
  std::atomic<bool> swapped{false};
  StartInBackground(BackgroundLane::kWrite, [&] {
    while (!swapped) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fs::create_directory(c_ / "theirs");
    fs::rename(c_ / "out", c_ / "mine");
    fs::rename(c_ / "theirs", c_ / "out");
    swapped = true;
  });
  const std::vector<uint8_t> bytes(100, 0xA5);
  const uint16_t handed = DosReplaceFileInBackground(DosHostTarget("", "pic.bmp"), bytes);
  other.join();
  if (handed == kDosOk) EXPECT_EQ(DosAwaitReplace(), kDosPathNotFound);
  EXPECT_EQ(EntriesIn(c_ / "out"), "") << "nothing in the folder that took its place";
  EXPECT_EQ(EntriesIn(c_ / "mine"), "");
}

}  // namespace
