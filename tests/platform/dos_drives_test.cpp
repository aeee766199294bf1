// Drives, per-drive current directories, the set-current-directory forms with
// their statuses, the path-length limit, and making and removing directories.
#include <unistd.h>

#include <cstdlib>

#include "support/temp_drive.h"

namespace {

using DosDrivesChangeTest = TempDriveTest;

// Drive 0 means the current drive; other numbers count from 1 for A:, so 3 is C: and 4 is D:. A
// bad status fails the calling test without stopping it.
std::string CurDir(uint8_t drive = 0) {
  std::string path;
  EXPECT_EQ(DosGetCurDir(drive, path), kDosOk);
  return path;
}

TEST_F(DosDrivesChangeTest, ChangeDirectoryForms) {
  std::filesystem::create_directories(c_ / "SUB" / "DEEP");
  std::filesystem::create_directories(c_ / "long dir name");
  std::filesystem::create_directories(d_ / "ZX");
  Write(c_ / "FILE", "x");
  // On the host, the parent of ALIAS\DEEP is SUB. The table expects ".." to give C:\ALIAS, so the
  // parent has to come from the DOS path and not from the resolved link.
  std::filesystem::create_directory_symlink(c_ / "SUB", c_ / "ALIAS");
  // A link to itself can never be resolved, so entering it has to fail and leave the directory as
  // it was.
  std::filesystem::create_symlink(c_ / "LOOP", c_ / "LOOP");
  struct Case {
    const char* text;
    uint16_t status;
    const char* after;  // current drive's directory afterwards
  };
  // Each case starts where the one before it left off.
  // clang-format off
  const Case cases[] = {
    {"",               kDosOk,            "C:\\"},
    {"SUB",            kDosOk,            "C:\\SUB"},
    {"DEEP",           kDosOk,            "C:\\SUB\\DEEP"},
    {"..",             kDosOk,            "C:\\SUB"},
    {"\\",             kDosOk,            "C:\\"},
    {"sub\\deep",      kDosOk,            "C:\\SUB\\DEEP"},
    {"..\\..",         kDosOk,            "C:\\"},
    {"..",             kDosPathNotFound,  "C:\\"},
    {"long dir name",  kDosOk,            "C:\\LONG_D~1"},
    {"\\MISSING",      kDosPathNotFound,  "C:\\LONG_D~1"},
    {"\\FILE",         kDosPathNotFound,  "C:\\LONG_D~1"},
    {"\\ALIAS\\DEEP",  kDosOk,            "C:\\ALIAS\\DEEP"},  // through a link
    {"..",             kDosOk,            "C:\\ALIAS"},        // and back the same way
    {"\\LOOP",         kDosPathNotFound,  "C:\\ALIAS"},
    {"C:\\SUB",        kDosOk,            "C:\\SUB"},
    {"D:",             kDosOk,            "D:\\"},        // selects D: only
    {"C:",             kDosOk,            "C:\\SUB"},     // C: kept its own directory
    {"D:\\ZX",         kDosOk,            "D:\\ZX"},
    {"Q:",             kDosInvalidDrive,  "D:\\ZX"},
    {"Q:\\",           kDosInvalidDrive,  "D:\\ZX"},
    {"c:\\sub\\deep",  kDosOk,            "C:\\SUB\\DEEP"},
    {"D:\\MISSING",    kDosPathNotFound,  "D:\\ZX"},      // the drive is selected first
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DosChDir(c.text), c.status);
    // Checked after failures too: a refused change must keep the old directory. In the last row
    // only the drive moves, from C: back to D:, which still has the ZX set several rows earlier.
    EXPECT_EQ(CurDir(), c.after);
  }
  EXPECT_EQ(DosCurrentDrive(), 'D');
  EXPECT_EQ(CurDir(3), "C:\\SUB\\DEEP");
  EXPECT_EQ(CurDir(4), "D:\\ZX");
  std::string path;
  EXPECT_EQ(DosGetCurDir(1, path), kDosInvalidDrive);  // no floppy
  EXPECT_EQ(DosGetCurDir(26, path), kDosInvalidDrive);
}

TEST_F(DosDrivesChangeTest, DosPathsStayWithinTheLimit) {
  // "C:\" and eight 8-character names fit (74 characters); a ninth does not.
  std::filesystem::path dir = c_;
  for (int i = 0; i < 9; ++i) dir /= "ABCDEFG" + std::to_string(i);
  std::filesystem::create_directories(dir);
  // Each name exists only inside the one before, so a failed step ends the test. "C:" takes 2
  // characters and each step adds a backslash and 8 more: 2 + 8 * 9 = 74.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(DosChDir("ABCDEFG" + std::to_string(i)), kDosOk);
  EXPECT_EQ(CurDir().size(), 74u);
  // The ninth folder does exist on the host, so it is refused for its length alone: 74 + 9 = 83.
  EXPECT_EQ(DosChDir("ABCDEFG8"), kDosPathNotFound);
  EXPECT_EQ(CurDir().size(), 74u);
  // Files below it are still reached by a longer path.
  Write(dir / "PICTURE.SCR", "x");
  // The full DOS path here has 74 + 9 + 12 = 95 characters; the limit holds for the current
  // directory, not for a file reached from it.
  EXPECT_TRUE(FileExists("ABCDEFG8\\PICTURE.SCR"));
}

TEST_F(DosDrivesChangeTest, DrivesAndTheirRoots) {
  std::filesystem::path gone = base_ / "gone";
  std::filesystem::create_directories(gone);
  DosSetDrives({{'C', c_}, {'D', d_}, {'E', gone}}, 'C');
  // Removed only after the table is set, so E: is a listed drive whose root is gone, while F: is
  // not listed at all. Neither may be selected.
  std::filesystem::remove(gone);
  EXPECT_TRUE(DosDriveSelectable('C'));
  EXPECT_TRUE(DosDriveSelectable('d'));
  EXPECT_FALSE(DosDriveSelectable('E'));
  EXPECT_FALSE(DosDriveSelectable('F'));
  EXPECT_EQ(DosChDir("E:"), kDosInvalidDrive);
  EXPECT_EQ(DosCurrentDrive(), 'C');
  EXPECT_EQ(BiosEquipmentByte() & 0x01, 0);  // no floppy drives
}

TEST_F(DosDrivesChangeTest, MakeAndRemoveDirectories) {
  Write(c_ / "FILE", "x");
  std::filesystem::create_directories(c_ / "FULL");
  Write(c_ / "FULL" / "A.SCR", "a");
  struct Case {
    const char* name;
    uint16_t status;
  };
  // clang-format off
  const Case makes[] = {
    {"NEWDIR",        kDosOk},
    {"lower",         kDosOk},
    {"PICS.ARC",      kDosOk},
    {"NEWDIR",        kDosAccessDenied},   // exists
    {"newdir",        kDosAccessDenied},   // exists under its 8.3 name
    {"FILE",          kDosAccessDenied},
    {"PICS.ARCHIVE",  kDosPathNotFound},   // not a valid 8.3 name
    {"GRAPHICSFILE",  kDosPathNotFound},
    {"A.B.C",         kDosPathNotFound},
    {"BAD NAME",      kDosPathNotFound},
    {"NODIR\\SUB",    kDosPathNotFound},
  };
  // clang-format on
  for (const Case& c : makes) {
    SCOPED_TRACE(c.name);
    // The rows share one folder and run in order: the second NEWDIR is refused because the first
    // row made it. Names too long for 8.3 are refused, not shortened to an alias.
    EXPECT_EQ(DosMkDir(c.name), c.status);
  }
  EXPECT_TRUE(std::filesystem::is_directory(c_ / "lower"));  // created as given
  EXPECT_TRUE(std::filesystem::is_directory(c_ / "PICS.ARC"));

  ASSERT_EQ(DosChDir("NEWDIR"), kDosOk);
  // A full path is needed, since a bare NEWDIR would be looked up inside NEWDIR itself.
  EXPECT_EQ(DosRmDir("C:\\NEWDIR"), 16);  // the current directory
  // Leaves the folder so that the NEWDIR row below can succeed.
  ASSERT_EQ(DosChDir(".."), kDosOk);
  // clang-format off
  const Case removes[] = {
    {"FULL",     kDosAccessDenied},   // not empty
    {"FILE",     kDosPathNotFound},
    {"MISSING",  kDosPathNotFound},
    {"NEWDIR",   kDosOk},
    {"LOWER",    kDosOk},
  };
  // clang-format on
  for (const Case& c : removes) {
    SCOPED_TRACE(c.name);
    // LOWER removes the folder made as "lower", so removal also finds a folder by its 8.3 name.
    EXPECT_EQ(DosRmDir(c.name), c.status);
  }
  EXPECT_FALSE(std::filesystem::exists(c_ / "NEWDIR"));
  EXPECT_TRUE(std::filesystem::exists(c_ / "FULL" / "A.SCR"));
}

TEST(DosHostDrives, TableAndCurrentDirectoryFromTheHost) {
  std::string pattern = (std::filesystem::temp_directory_path() / "velonyx-home-XXXXXX").string();
  // mkdtemp writes the real name over the X's in pattern, so the path is taken only afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::path home = pattern;
  std::filesystem::create_directories(home / "zx games");
  std::filesystem::path oldWorking = std::filesystem::current_path();
  const char* oldHome = std::getenv("HOME");
  // Copied because the setenv below may invalidate the text oldHome points to; from then on the
  // pointer only tells whether HOME was set.
  std::string savedHome = oldHome != nullptr ? oldHome : "";

  setenv("HOME", home.c_str(), 1);
  std::filesystem::current_path(home / "zx games");
  // Called after HOME and the working directory are changed, because the drives and directories
  // expected below follow from both.
  DosInitDrives();
  std::vector<DosDrive> drives = DosDrives();
  ASSERT_GE(drives.size(), 2u);
  EXPECT_EQ(drives[0].letter, 'C');
  EXPECT_EQ(drives[0].root, "/");
  EXPECT_EQ(drives[1].letter, 'D');
  EXPECT_EQ(drives[1].root, home);
  // The working directory lies under both roots, / and HOME; the drive with the nearer root
  // becomes current.
  EXPECT_EQ(DosCurrentDrive(), 'D');
  // The alias of "zx games" turns the space into an underscore and keeps six characters before ~1.
  EXPECT_EQ(CurDir(), "D:\\ZX_GAM~1");
  EXPECT_EQ(CurDir(3), "C:\\");

  // Leaves the temporary folder before it is deleted; the drives are set up again last, so that D:
  // no longer points to it.
  std::filesystem::current_path(oldWorking);
  if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1);
  std::filesystem::remove_all(home);
  DosInitDrives();
}

}  // namespace
