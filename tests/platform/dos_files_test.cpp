// File calls: statuses, counts, odd files that must never be opened, and the
// safe replace that leaves an existing target intact when anything fails.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "dos_unprivileged.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/test_hooks.h"
#include "support/temp_drive.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

uint16_t WriteWhole(DosFile& file, const std::string& text) {
  size_t count = 0;
  uint16_t status = DosWrite(file, Bytes(text), count);
  return status != kDosOk ? status : (count == text.size() ? kDosOk : 0xFFFF);
}

using DosFilesTest = TempDriveTest;

TEST_F(DosFilesTest, CreateWriteReadSeekAndSize) {
  DosFile file;
  ASSERT_EQ(DosCreate(file, "PIC.SCR"), kDosOk);
  EXPECT_EQ(WriteWhole(file, "0123456789"), kDosOk);
  EXPECT_EQ(DosClose(file), kDosOk);
  EXPECT_EQ(Read(c_ / "PIC.SCR"), "0123456789");

  ASSERT_EQ(DosOpenRead(file, "pic.scr"), kDosOk);  // case does not matter for an 8.3 name
  uint32_t size = 0;
  EXPECT_EQ(DosFileSize(file, size), kDosOk);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(DosSeek(file, 6), kDosOk);
  std::array<uint8_t, 8> buffer{};
  size_t count = 0;
  EXPECT_EQ(DosRead(file, buffer, count), kDosOk);
  EXPECT_EQ(count, 4u);  // a short read at the end is not an error
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "6789");
  EXPECT_EQ(DosRead(file, buffer, count), kDosOk);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(DosClose(file), kDosOk);

  // A closed file answers every call with "file not open".
  EXPECT_EQ(DosRead(file, buffer, count), kDosFileNotOpen);
  EXPECT_EQ(DosWrite(file, Bytes("x"), count), kDosFileNotOpen);
  EXPECT_EQ(DosSeek(file, 0), kDosFileNotOpen);
  EXPECT_EQ(DosFileSize(file, size), kDosFileNotOpen);
  EXPECT_EQ(DosClose(file), kDosFileNotOpen);

  // Create truncates an existing file.
  ASSERT_EQ(DosCreate(file, "PIC.SCR"), kDosOk);
  EXPECT_EQ(DosClose(file), kDosOk);
  EXPECT_EQ(std::filesystem::file_size(c_ / "PIC.SCR"), 0u);
}

TEST_F(DosFilesTest, PathsWithDrivesAndDirectories) {
  std::filesystem::create_directories(d_ / "ZX");
  Write(d_ / "ZX" / "GAME.SCR", "abc");
  DosFile file;
  EXPECT_EQ(DosOpenRead(file, "D:\\ZX\\GAME.SCR"), kDosOk);
  EXPECT_EQ(DosClose(file), kDosOk);
  EXPECT_EQ(DosOpenRead(file, "D:ZX\\GAME.SCR"), kDosOk);  // relative to D:'s directory
  EXPECT_EQ(DosClose(file), kDosOk);
  EXPECT_EQ(DosCreate(file, "D:\\ZX\\NEW.BMP"), kDosOk);
  EXPECT_EQ(DosClose(file), kDosOk);
  EXPECT_TRUE(std::filesystem::exists(d_ / "ZX" / "NEW.BMP"));
}

TEST_F(DosFilesTest, OpenFailuresGiveStatuses) {
  std::filesystem::create_directories(c_ / "DIR");
  Write(c_ / "FILE", "x");
  std::filesystem::create_symlink(c_ / "nowhere", c_ / "broken");
  std::filesystem::create_symlink(c_ / "loop", c_ / "loop");
  ASSERT_EQ(mkfifo((c_ / "fifo").c_str(), 0666), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string sockPath = (c_ / "sock").string();
  ASSERT_LT(sockPath.size(), sizeof(address.sun_path));
  std::copy(sockPath.begin(), sockPath.end(), address.sun_path);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  struct Case {
    const char* name;
    uint16_t read;    // status of DosOpenRead
    uint16_t create;  // status of DosCreate
  };
  // clang-format off
  const Case cases[] = {
    {"DIR",          kDosAccessDenied,  kDosAccessDenied},
    {"FIFO",         kDosAccessDenied,  kDosAccessDenied},
    {"SOCK",         kDosAccessDenied,  kDosAccessDenied},
    {"broken",       kDosAccessDenied,  kDosAccessDenied},
    {"loop",         kDosAccessDenied,  kDosAccessDenied},
    {"MISSING",      kDosFileNotFound,  kDosOk},
    {"NODIR\\X",     kDosPathNotFound,  kDosPathNotFound},
    {"FILE\\X",      kDosPathNotFound,  kDosPathNotFound},
    {"Q:\\X",        kDosInvalidDrive,  kDosInvalidDrive},
    {"",             kDosFileNotFound,  kDosFileNotFound},
    {"WILD*.SCR",    kDosFileNotFound,  kDosPathNotFound},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DosFile file;
    EXPECT_EQ(DosOpenRead(file, c.name), c.read);
    if (c.read == kDosOk) DosClose(file);
    EXPECT_FALSE(FileExists(c.name));
    EXPECT_EQ(DosCreate(file, c.name), c.create);
    if (c.create == kDosOk) {
      EXPECT_EQ(DosClose(file), kDosOk);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(c_ / "nowhere"));  // not created through the link
  EXPECT_TRUE(std::filesystem::is_fifo(c_ / "fifo"));
  close(sock);
}

// Sizes are 32-bit: from exactly 4 GiB on, a file reports 0xFFFFFFFF, both
// to the open file and to the directory search (sparse files).
TEST_F(DosFilesTest, SizesOf4GiBAndMoreReportAllOnes) {
  struct Case {
    uint64_t hostSize;
    uint32_t dosSize;
  };
  // clang-format off
  const Case cases[] = {
    {0xFFFFFFFEull,  0xFFFFFFFEu},
    {0xFFFFFFFFull,  0xFFFFFFFFu},
    {0x100000000ull, 0xFFFFFFFFu},   // exactly 4 GiB
    {0x100000001ull, 0xFFFFFFFFu},
    {5ull << 30,     0xFFFFFFFFu},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostSize);
    Write(c_ / "BIG.SCR", "");
    std::filesystem::resize_file(c_ / "BIG.SCR", c.hostSize);
    DosFile file;
    ASSERT_EQ(DosOpenRead(file, "BIG.SCR"), kDosOk);
    uint32_t size = 0;
    EXPECT_EQ(DosFileSize(file, size), kDosOk);
    EXPECT_EQ(size, c.dosSize);
    EXPECT_EQ(DosClose(file), kDosOk);
    DosSearch search;
    ASSERT_EQ(DosFindFirst("*.*", kAttrAnyFile, search), kDosOk);
    EXPECT_EQ(search.size, c.dosSize);
  }
}

// Every replace test runs twice: with unnamed temporaries, and with the named
// hidden ones a host without unnamed files gets.
class DosReplaceTest : public TempDriveTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    SafeReplaceUseUnnamedTemporaries(GetParam());
  }
  void TearDown() override {
    SafeReplaceUseUnnamedTemporaries(true);
    TempDriveTest::TearDown();
  }
};
INSTANTIATE_TEST_SUITE_P(Temporaries, DosReplaceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(DosReplaceTest, ReplaceChangesTargetOnlyOnSuccess) {
  Write(c_ / "PIC.SCR", "old");
  auto leftovers = [this] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(c_))
      names.push_back(entry.path().filename().string());
    return names;
  };

  DosFile file;
  ASSERT_EQ(DosReplaceFile(file, "PIC.SCR"), kDosOk);
  EXPECT_EQ(WriteWhole(file, "new picture"), kDosOk);
  EXPECT_EQ(Read(c_ / "PIC.SCR"), "old");  // untouched until the close
  EXPECT_EQ(DosClose(file), kDosOk);
  EXPECT_EQ(Read(c_ / "PIC.SCR"), "new picture");

  // A write that fails after 4 bytes: the status and count say so, the close
  // reports the failure, the target keeps its content and no temporary stays.
  DosInjectWriteFailure(4);
  ASSERT_EQ(DosReplaceFile(file, "PIC.SCR"), kDosOk);
  size_t count = 0;
  EXPECT_NE(DosWrite(file, Bytes("broken"), count), kDosOk);
  EXPECT_EQ(count, 4u);
  EXPECT_NE(DosClose(file), kDosOk);
  EXPECT_EQ(Read(c_ / "PIC.SCR"), "new picture");
  EXPECT_EQ(leftovers(), std::vector<std::string>{"PIC.SCR"});

  // The hook is used up by one file.
  ASSERT_EQ(DosReplaceFile(file, "PIC.SCR"), kDosOk);
  EXPECT_EQ(WriteWhole(file, "third"), kDosOk);
  DosDiscard(file);
  EXPECT_EQ(Read(c_ / "PIC.SCR"), "new picture");
  EXPECT_EQ(leftovers(), std::vector<std::string>{"PIC.SCR"});

  // A new target appears only at the close.
  ASSERT_EQ(DosReplaceFile(file, "NEW.BMP"), kDosOk);
  EXPECT_FALSE(FileExists("NEW.BMP"));
  EXPECT_EQ(WriteWhole(file, "bmp"), kDosOk);
  EXPECT_EQ(DosClose(file), kDosOk);
  EXPECT_TRUE(FileExists("NEW.BMP"));
}

TEST_P(DosReplaceTest, ReplaceThroughLinkKeepsTheLink) {
  std::filesystem::create_directories(d_ / "real");
  Write(d_ / "real" / "pic.scr", "old");
  std::filesystem::create_symlink(d_ / "real" / "pic.scr", c_ / "LINK.SCR");
  DosFile file;
  ASSERT_EQ(DosReplaceFile(file, "LINK.SCR"), kDosOk);
  EXPECT_EQ(WriteWhole(file, "new"), kDosOk);
  EXPECT_EQ(DosClose(file), kDosOk);
  EXPECT_TRUE(std::filesystem::is_symlink(c_ / "LINK.SCR"));
  EXPECT_EQ(Read(d_ / "real" / "pic.scr"), "new");
}

// A completed replace tells, once, the 8.3 name a search now reports for the
// file it made and its size; a failed one, a discarded one and one through a
// link into another folder tell nothing.
TEST_P(DosReplaceTest, ReplaceTellsWhatItMade) {
  Write(c_ / "a long name.scr", "old");
  Write(d_ / "elsewhere.scr", "old");
  std::filesystem::create_symlink(d_ / "elsewhere.scr", c_ / "LINK.SCR");
  DosSearch listing;
  ASSERT_EQ(DosFindFirst("*.*", kAttrAnyFile, listing), kDosOk);  // gives the long name its alias
  struct Case {
    const char* name;
    const char* bytes;
    long failAfter;
    bool discard;
    const char* told;  // nullptr: nothing told
  };
  const Case cases[] = {
      {"NEW.BMP", "0123456789", -1, false, "NEW.BMP"},
      {"new.xpv", "abc", -1, false, "NEW.XPV"},
      {"A_LONG~1.SCR", "replaced", -1, false, "A_LONG~1.SCR"},
      {"FAIL.BMP", "broken", 2, false, nullptr},
      {"DROP.BMP", "dropped", -1, true, nullptr},
      {"LINK.SCR", "through a link", -1, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DosInjectWriteFailure(c.failAfter);
    DosFile file;
    ASSERT_EQ(DosReplaceFile(file, c.name), kDosOk);
    WriteWhole(file, c.bytes);
    if (c.discard)
      DosDiscard(file);
    else
      DosClose(file);
    std::string name;
    uint32_t size = 0;
    ASSERT_EQ(DosTakeLastReplaced(name, size), c.told != nullptr);
    if (c.told == nullptr) continue;
    EXPECT_EQ(name, c.told);
    EXPECT_EQ(size, std::string_view(c.bytes).size());
    DosSearch found;
    ASSERT_EQ(DosFindFirst(c.name, kAttrAnyFile, found), kDosOk);
    EXPECT_EQ(found.name, c.told);
    EXPECT_EQ(found.size, size);
    EXPECT_FALSE(DosTakeLastReplaced(name, size));  // told once
  }
}

// What a replace leaves behind in each situation: the target's content, the
// status of the open and of the close, and never a temporary file.
TEST_P(DosReplaceTest, ReplaceRefusesWhatItMustNotTouch) {
  DosSetDrives({{'C', c_}, {'D', c_}, {'E', d_}}, 'C');
  std::filesystem::create_directories(c_ / "DIR");
  std::filesystem::create_symlink(c_ / "SRC.SCR", d_ / "LINK.SCR");
  struct Case {
    const char* what;
    const char* target;
    const char* notSameAs;
    uint16_t open;
    uint16_t close;
    const char* source;  // SRC.SCR's content afterwards
  };
  // clang-format off
  const Case cases[] = {
    {"the source itself",           "C:\\SRC.SCR",   "C:\\SRC.SCR", kDosAccessDenied, 0,      "source"},
    {"the source by another drive", "D:\\SRC.SCR",   "C:\\SRC.SCR", kDosAccessDenied, 0,      "source"},
    {"the source through a link",   "E:\\LINK.SCR",  "C:\\SRC.SCR", kDosAccessDenied, 0,      "source"},
    {"another file",                "C:\\OTHER.SCR", "C:\\SRC.SCR", kDosOk,           kDosOk, "source"},
    {"the source, not asked",       "C:\\SRC.SCR",   "",            kDosOk,           kDosOk, "new"},
    {"a directory",                 "C:\\DIR",       "",            kDosAccessDenied, 0,      "source"},
    {"a wildcard",                  "C:\\*.SCR",     "",            kDosPathNotFound, 0,      "source"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c_ / "SRC.SCR", "source");
    Write(c_ / "OTHER.SCR", "other");
    DosFile file;
    ASSERT_EQ(DosReplaceFile(file, c.target, c.notSameAs), c.open);
    if (c.open == kDosOk) {
      EXPECT_EQ(WriteWhole(file, "new"), kDosOk);
      EXPECT_EQ(DosClose(file), c.close);
    }
    EXPECT_EQ(Read(c_ / "SRC.SCR"), c.source);
    for (const auto& entry : std::filesystem::directory_iterator(c_))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
  EXPECT_EQ(Read(c_ / "OTHER.SCR"), "other");
}

TEST_P(DosReplaceTest, ReplaceNeverOverwritesAFileThatAppearedMeanwhile) {
  DosFile file;
  ASSERT_EQ(DosReplaceFile(file, "NEW.SCR"), kDosOk);
  EXPECT_EQ(WriteWhole(file, "mine"), kDosOk);
  Write(c_ / "NEW.SCR", "theirs");  // made by another program before the close
  EXPECT_EQ(DosClose(file), kDosAccessDenied);
  EXPECT_EQ(Read(c_ / "NEW.SCR"), "theirs");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c_), {}), 1);
}

// A new file gets 0666 less the umask, as any program's new file does; a
// replaced one keeps its own bits (made writable by its owner) whatever the
// umask.
TEST_P(DosReplaceTest, ReplaceGivesNewFilesTheUmaskAndKeepsATargetsBits) {
  struct Case {
    mode_t umask, existing;  // existing 0: the target is new
    unsigned expected;
  };
  const Case cases[] = {
      {022, 0, 0644}, {077, 0, 0600}, {002, 0, 0664}, {077, 0640, 0640}, {022, 0404, 0604},
  };
  for (const Case& c : cases) {
    const std::filesystem::path target = c_ / "T.SCR";
    std::filesystem::remove(target);
    if (c.existing != 0) {
      Write(target, "old");
      chmod(target.c_str(), c.existing);
    }
    const mode_t previous = umask(c.umask);
    DosFile file;
    ASSERT_EQ(DosReplaceFile(file, "T.SCR"), kDosOk);
    EXPECT_EQ(WriteWhole(file, "new"), kDosOk);
    EXPECT_EQ(DosClose(file), kDosOk);
    umask(previous);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << c.umask << " " << c.existing;
    EXPECT_EQ(Read(target), "new");
  }
}

// A read-only target is made writable only to be replaced: a replace that
// succeeds leaves it writable by its owner, one that fails puts every mode
// bit back as it was.
TEST_P(DosReplaceTest, ReplaceOfReadOnlyTarget) {
  Write(c_ / "RO.SCR", "old");
  chmod((c_ / "RO.SCR").c_str(), 0444);
  dos_test::RunUnprivileged(base_, [this] {
    struct stat st;
    DosInjectWriteFailure(1);
    DosFile file;
    ASSERT_EQ(DosReplaceFile(file, "RO.SCR"), kDosOk);
    EXPECT_NE(WriteWhole(file, "broken"), kDosOk);
    EXPECT_NE(DosClose(file), kDosOk);
    ASSERT_EQ(stat((c_ / "RO.SCR").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(Read(c_ / "RO.SCR"), "old");

    ASSERT_EQ(DosReplaceFile(file, "RO.SCR"), kDosOk);
    DosDiscard(file);
    ASSERT_EQ(stat((c_ / "RO.SCR").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);

    ASSERT_EQ(DosReplaceFile(file, "RO.SCR"), kDosOk);
    EXPECT_EQ(WriteWhole(file, "new"), kDosOk);
    EXPECT_EQ(DosClose(file), kDosOk);
    ASSERT_EQ(stat((c_ / "RO.SCR").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(Read(c_ / "RO.SCR"), "new");
  });
}

TEST_F(DosFilesTest, EraseAndAttributes) {
  Write(c_ / "RO.SCR", "x");
  std::filesystem::permissions(
      c_ / "RO.SCR", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  uint8_t attr = 0;
  if (geteuid() == 0) {  // root may write anything: nothing is read-only
    EXPECT_EQ(DosGetAttr("RO.SCR", attr), kDosOk);
    EXPECT_EQ(attr, kAttrArchive);
  }
  dos_test::RunUnprivileged(base_, [&attr] {
    EXPECT_EQ(DosGetAttr("RO.SCR", attr), kDosOk);
    EXPECT_EQ(attr, kAttrArchive | kAttrReadOnly);
    EXPECT_EQ(DosErase("RO.SCR"), kDosAccessDenied);
  });

  EXPECT_EQ(DosSetAttr("RO.SCR", kAttrArchive), kDosOk);
  auto perms = std::filesystem::status(c_ / "RO.SCR").permissions();
  EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
  EXPECT_EQ(DosGetAttr("RO.SCR", attr), kDosOk);
  EXPECT_EQ(attr, kAttrArchive);
  EXPECT_EQ(DosErase("RO.SCR"), kDosOk);
  EXPECT_FALSE(std::filesystem::exists(c_ / "RO.SCR"));
  EXPECT_EQ(DosErase("RO.SCR"), kDosFileNotFound);
  EXPECT_EQ(DosSetAttr("RO.SCR", kAttrArchive), kDosFileNotFound);

  std::filesystem::create_directories(c_ / "DIR");
  EXPECT_EQ(DosErase("DIR"), kDosAccessDenied);
  EXPECT_TRUE(std::filesystem::is_directory(c_ / "DIR"));
}

TEST_F(DosFilesTest, SameFileThroughTwoDrivesAndALink) {
  DosSetDrives({{'C', c_}, {'D', c_}, {'E', d_}}, 'C');
  Write(c_ / "A.SCR", "a");
  Write(c_ / "B.SCR", "b");
  std::filesystem::create_symlink(c_, d_ / "alias");
  EXPECT_TRUE(DosSameFile("C:\\A.SCR", "D:\\A.SCR"));
  EXPECT_TRUE(DosSameFile("C:\\A.SCR", "E:\\ALIAS\\A.SCR"));
  EXPECT_FALSE(DosSameFile("C:\\A.SCR", "C:\\B.SCR"));
  EXPECT_FALSE(DosSameFile("C:\\A.SCR", "C:\\NEW.SCR"));  // a target that does not exist
}

}  // namespace
