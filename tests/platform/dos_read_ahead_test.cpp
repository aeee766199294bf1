// Reads ahead (DosReadAhead): the bytes taken by the next DosOpenRead of the
// name are those of the file the lookup found, or the file is read as it
// stands at the take; a link or another file put at the name between the
// lookup and the open on the read thread is never read there, and the
// program's own changes and a change of directory are never hidden.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos_test_hooks.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

class DosReadAheadTest : public TempDriveTest {
 protected:
  void SetUp() override {
    drive_.Fill({{"dir/pic.scr", "the picture"}, {"dir/secret", "another file"},
                 {"other/pic.scr", "the other folder's picture"}});
    ASSERT_EQ(DosChDir("\\DIR"), kDosOk);
  }
  void TearDown() override { DosSetReadAheadHook({}); }
  fs::path Dir() const { return c_ / "dir"; }

  // What DosOpenRead and DosRead give for `name`; "status N" on failure.
  static std::string OpenAndRead(std::string_view name) {
    DosFile file;
    if (const uint16_t status = DosOpenRead(file, name); status != kDosOk)
      return "status " + std::to_string(status);
    std::vector<uint8_t> buffer(256);
    size_t count = 0;
    DosRead(file, buffer, count);
    DosClose(file);
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
  }
  // A regular file of new content under a new inode, put at `path` at once.
  static void PutNew(const fs::path& path, std::string_view text) {
    const fs::path temp = path.parent_path() / ".put";
    Write(temp, text);
    fs::rename(temp, path);
  }
};

TEST_F(DosReadAheadTest, AFileLeftAloneIsTakenAsReadAheadAndItsNameStillKnown) {
  // Rewritten in place after the read ahead ended: the bytes taken are the
  // ones read, which shows the take used them and opened nothing.
  const DosCallSequence sequence;
  DosReadAhead("PIC.SCR");
  DosSettleReadAhead();
  {
    const int fd = open((Dir() / "pic.scr").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "THE", 3, 0), 3);
    close(fd);
  }
  EXPECT_EQ(OpenAndRead("PIC.SCR"), "the picture");
  std::string host;
  EXPECT_EQ(DosHostNameOf("PIC.SCR", host), kDosOk);
  EXPECT_EQ(host, "pic.scr");
  EXPECT_EQ(OpenAndRead("PIC.SCR"), "THE picture") << "a read ahead is taken once";
}

TEST_F(DosReadAheadTest, AnEntryChangedBeforeTheReadThreadOpensItIsReadAsItStandsAtTheTake) {
  // The change comes between the lookup and the open on the read thread;
  // then, before the take, the test puts a file of its own at the name. A
  // read thread that opened through the planted link, or took another file
  // than the lookup found, would hand that file's bytes on instead.
  struct Case {
    const char* what;
    std::function<void(const fs::path& pic, const fs::path& dir)> change;
  };
  const std::vector<Case> cases = {
      {"removed", [](const fs::path& pic, const fs::path&) { fs::remove(pic); }},
      {"a link to another file planted",
       [](const fs::path& pic, const fs::path& dir) {
         fs::remove(pic);
         fs::create_symlink(dir / "secret", pic);
       }},
      {"another file renamed over it",
       [](const fs::path& pic, const fs::path&) { PutNew(pic, "planted file"); }},
      {"made a folder",
       [](const fs::path& pic, const fs::path&) {
         fs::remove(pic);
         fs::create_directory(pic);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path pic = Dir() / "pic.scr";
    int calls = 0;
    DosSetReadAheadHook([&](const std::string& host) {
      EXPECT_EQ(fs::path(host).filename(), "pic.scr");
      ++calls;
      c.change(pic, Dir());
    });
    DosReadAhead("PIC.SCR");
    DosSettleReadAhead();
    EXPECT_EQ(calls, 1);
    fs::remove_all(pic);
    PutNew(pic, "what stands now");
    EXPECT_EQ(OpenAndRead("PIC.SCR"), "what stands now");
    DosSetReadAheadHook({});
    Write(pic, "the picture");
  }
}

TEST_F(DosReadAheadTest, TheProgramsOwnChangesAndAnotherDirectoryAreNeverHidden) {
  const auto writeWhole = [](std::string_view name, std::string_view text, bool replace) {
    DosFile file;
    const uint16_t opened = replace ? DosReplaceFile(file, name) : DosCreate(file, name);
    ASSERT_EQ(opened, kDosOk);
    size_t count = 0;
    DosWrite(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, count);
    ASSERT_EQ(DosClose(file), kDosOk);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"replaced", [&] { writeWhole("PIC.SCR", "replaced", true); }, "replaced"},
      {"replaced through a link to it",
       [&] { writeWhole("LINK.SCR", "through the link", true); }, "through the link"},
      {"truncated and written", [&] { writeWhole("PIC.SCR", "rewritten", false); }, "rewritten"},
      {"erased", [] { EXPECT_EQ(DosErase("PIC.SCR"), kDosOk); },
       "status " + std::to_string(kDosFileNotFound)},
      {"another directory entered", [] { EXPECT_EQ(DosChDir("\\OTHER"), kDosOk); },
       "the other folder's picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(Dir() / "pic.scr", "the picture");
    fs::remove(Dir() / "link.scr");
    fs::create_symlink("pic.scr", Dir() / "link.scr");
    ASSERT_EQ(DosChDir("\\DIR"), kDosOk);
    std::string shown;
    ASSERT_TRUE(DosShownPath("LINK.SCR", shown));  // named before the read ahead
    DosReadAhead("PIC.SCR");
    DosSettleReadAhead();
    c.change();
    EXPECT_EQ(OpenAndRead("PIC.SCR"), c.expected);
  }
}

TEST_F(DosReadAheadTest, AFileHeldInMemoryReadsSeeksAndSizesAsTheFileItself) {
  std::string bytes;
  for (int i = 0; i < 7000; ++i) bytes += static_cast<char>('a' + i % 26);
  Write(Dir() / "pic.scr", bytes);
  // The same calls on a file read ahead and on one opened as ever.
  const auto calls = [](bool ahead) {
    std::vector<std::string> seen;
    if (ahead) {
      DosReadAhead("PIC.SCR");
      DosSettleReadAhead();
    }
    DosFile file;
    EXPECT_EQ(DosOpenRead(file, "PIC.SCR"), kDosOk);
    EXPECT_EQ(DosFileOpen(file), true);
    uint32_t size = 0;
    seen.push_back("size " + std::to_string(DosFileSize(file, size)) + " " + std::to_string(size));
    std::vector<uint8_t> buffer(9000);
    const auto read = [&](size_t want) {
      size_t count = 0;
      const uint16_t status = DosRead(file, std::span(buffer).first(want), count);
      seen.push_back("read " + std::to_string(status) + " " + std::to_string(count) + " " +
                     std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(count, 5))));
    };
    read(17);
    read(9000);
    read(10);
    seen.push_back("seek " + std::to_string(DosSeek(file, 6990)));
    read(100);
    seen.push_back("seek " + std::to_string(DosSeek(file, 8000)));
    read(100);
    DosSeek(file, 3);
    DosInjectReadFailure(40);
    read(100);
    read(100);
    size_t put = 0;
    const uint8_t byte = 0;
    seen.push_back("write " + std::to_string(DosWrite(file, {&byte, 1}, put)) + " " + std::to_string(put));
    seen.push_back("close " + std::to_string(DosClose(file)));
    seen.push_back("closed " + std::to_string(DosFileOpen(file)));
    return seen;
  };
  EXPECT_EQ(calls(true), calls(false));
}

TEST_F(DosReadAheadTest, EntriesNotReadAheadAreReadAsEver) {
  std::string big(70000, 'x');
  big.replace(0, 3, "big");
  Write(Dir() / "big.tap", big);
  fs::create_symlink("secret", Dir() / "link.scr");
  fs::create_directory(Dir() / "sub.scr");
  for (const char* name : {"BIG.TAP", "LINK.SCR", "SUB.SCR", "NONE.SCR"}) {
    SCOPED_TRACE(name);
    const std::string asEver = OpenAndRead(name);
    DosReadAhead(name);
    EXPECT_EQ(OpenAndRead(name), asEver);
  }
  EXPECT_EQ(OpenAndRead("BIG.TAP").substr(0, 3), "big");
  EXPECT_EQ(OpenAndRead("LINK.SCR"), "another file");
}

}  // namespace
