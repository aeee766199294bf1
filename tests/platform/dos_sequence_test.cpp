// Call sequences (DosCallSequence): the calls of one batch file share what
// the first of them learnt of the folder, but a write never trusts it, a
// question to the user ends it, and a target found missing by the
// file-exists test is never replaced by the create that follows.
#include <filesystem>

#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

class DosSequenceTest : public TempDriveTest {
 protected:
  // DIR holds pic.scr and is the current directory, as a panel showing it.
  void SetUp() override {
    drive_.Fill({{"dir/pic.scr", "old picture"}, {"dir/pic.bmp", "old bmp"}});
    ASSERT_EQ(DosChDir("\\DIR"), kDosOk);
  }
  // Another folder takes DIR's place behind the program's back.
  void ReplaceFolder() {
    drive_.Fill({{"new/pic.scr", "their picture"}, {"new/pic.bmp", "their bmp"}});
    fs::remove_all(c_ / "dir");
    fs::rename(c_ / "new", c_ / "dir");
  }
  // Reads pic.scr as a batch reads its source, then asks its host name as the
  // title does: the folders on the way are learnt there.
  static void ReadAndName(const char* dosName) {
    DosFile file;
    ASSERT_EQ(DosOpenRead(file, dosName), kDosOk);
    DosClose(file);
    std::string host;
    EXPECT_EQ(DosHostNameOf(dosName, host), kDosOk);
    EXPECT_EQ(host, "pic.scr");
  }
  static uint16_t WriteWhole(std::string_view name, std::string_view text) {
    DosFile file;
    if (uint16_t status = DosReplaceFile(file, name); status != kDosOk) return status;
    size_t count = 0;
    DosWrite(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, count);
    return DosClose(file);
  }
};

TEST_F(DosSequenceTest, AFolderReplacedAfterTheReadIsNoticedBeforeTheWrite) {
  // As between the read of a batch file and the write of its conversion,
  // and as between two batch files.
  for (bool withinOne : {true, false}) {
    SCOPED_TRACE(withinOne ? "within one sequence" : "between two");
    SetUp();
    {
      const DosCallSequence sequence;
      ASSERT_NO_FATAL_FAILURE(ReadAndName("PIC.SCR"));
      if (withinOne) {
        ReplaceFolder();
        EXPECT_FALSE(FileExists(DosHostTarget("", "pic.new")));
        EXPECT_EQ(WriteWhole(DosHostTarget("", "pic.new"), "mine"), kDosPathNotFound);
      }
    }
    if (!withinOne) {
      ReplaceFolder();
      const DosCallSequence sequence;
      DosFile file;
      EXPECT_EQ(DosOpenRead(file, "PIC.SCR"), kDosPathNotFound);
      EXPECT_EQ(WriteWhole(DosHostTarget("", "pic.new"), "mine"), kDosPathNotFound);
    }
    EXPECT_FALSE(fs::exists(c_ / "dir" / "pic.new"));
    EXPECT_EQ(Read(c_ / "dir" / "pic.bmp"), "their bmp");
    fs::remove_all(c_ / "dir");
  }
}

TEST_F(DosSequenceTest, AnExistingTargetEndsWhatTheSequenceKnows) {
  const DosCallSequence sequence;
  DosFile file;
  ASSERT_EQ(DosOpenRead(file, "PIC.SCR"), kDosOk);
  DosClose(file);
  ASSERT_TRUE(FileExists(DosHostTarget("", "pic.bmp")));
  std::string shown;
  EXPECT_TRUE(DosShownPath(DosHostTarget("", "pic.bmp"), shown));
  ReplaceFolder();  // while the overwrite question waits
  EXPECT_EQ(WriteWhole(DosHostTarget("", "pic.bmp"), "mine"), kDosPathNotFound);
  EXPECT_EQ(DosOpenRead(file, "PIC.SCR"), kDosPathNotFound);
  EXPECT_EQ(Read(c_ / "dir" / "pic.bmp"), "their bmp");
}

TEST_F(DosSequenceTest, ATargetThatAppearsAfterTheTestIsNeverReplaced) {
  {
    const DosCallSequence sequence;
    const std::string target = DosHostTarget("", "pic.new");
    ASSERT_FALSE(FileExists(target));
    uint8_t attr = 0;  // the overwrite prompt also asks for a file it may not read
    ASSERT_EQ(DosGetAttr(target, attr), kDosFileNotFound);
    Write(c_ / "dir" / "pic.new", "theirs");  // between the test and the create
    EXPECT_NE(WriteWhole(target, "mine"), kDosOk);
    EXPECT_EQ(Read(c_ / "dir" / "pic.new"), "theirs");
  }
  // With nothing in the way the same calls write the file, and the next
  // sequence sees it.
  const DosCallSequence sequence;
  const std::string target = DosHostTarget("", "pic.two");
  ASSERT_FALSE(FileExists(target));
  EXPECT_EQ(WriteWhole(target, "mine"), kDosOk);
  EXPECT_EQ(Read(c_ / "dir" / "pic.two"), "mine");
  EXPECT_TRUE(FileExists(target));
}

// Full paths, as a copy between two panels names its files: the calls of a
// sequence take the folders on the way once, but the write still notices a
// folder on the way replaced after the read, and a folder the program makes
// itself meanwhile is reached.
TEST_F(DosSequenceTest, FoldersOnTheWayAreTakenOnceButAWriteStillChecks) {
  drive_.Fill({{"a/dir/pic.scr", "old picture"}});
  {
    const DosCallSequence sequence;
    ASSERT_NO_FATAL_FAILURE(ReadAndName("C:\\A\\DIR\\PIC.SCR"));
    std::string host;
    ASSERT_EQ(DosMkDir("C:\\A\\DIR\\SUB"), kDosOk);
    EXPECT_EQ(WriteWhole(DosHostTarget("C:\\A\\DIR\\SUB\\", "pic.new"), "mine"), kDosOk);
    EXPECT_EQ(Read(c_ / "a" / "dir" / "SUB" / "pic.new"), "mine");

    // Another tree takes A's place between the read and the write.
    drive_.Fill({{"b/dir/pic.scr", "their picture"}});
    fs::rename(c_ / "a", c_ / "gone");
    fs::rename(c_ / "b", c_ / "a");
    EXPECT_EQ(DosHostNameOf("C:\\A\\DIR\\PIC.SCR", host), kDosOk);
    EXPECT_EQ(WriteWhole(DosHostTarget("C:\\A\\DIR\\", "pic.new"), "mine"), kDosPathNotFound);
  }
  EXPECT_FALSE(fs::exists(c_ / "a" / "dir" / "pic.new"));
  EXPECT_FALSE(fs::exists(c_ / "gone" / "dir" / "pic.new"));
  EXPECT_EQ(Read(c_ / "a" / "dir" / "pic.scr"), "their picture");
}

}  // namespace
