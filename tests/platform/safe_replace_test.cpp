// The safe-replace core through its host-path writer: what a replace leaves
// on disk on both kinds of temporary, the links it follows and refuses, the
// modes it gives and never changes, and the stale temporaries it sweeps.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/test_hooks.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned ModeOf(const fs::path& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SafeReplaceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SafeReplaceUseUnnamedTemporaries(GetParam()); }
  void TearDown() override { SafeReplaceUseUnnamedTemporaries(true); }
  TempDrive drive_;
  const fs::path& dir_ = drive_.root;
};
INSTANTIATE_TEST_SUITE_P(Temporaries, SafeReplaceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

HostWrite Replace(const fs::path& path, const std::string& text, bool force = true) {
  return HostReplaceFile(path.string(), Bytes(text), force, HostFileId{});
}

// The old target's own inode is never touched: a second name for it shows
// its mode and content after the replace.
TEST_P(SafeReplaceTest, TheOldTargetKeepsItsModeAndTheNewOneHasItsOwnFromTheStart) {
  const fs::path target = dir_ / "ro.png";
  TempDrive::WriteFile(target, "old");
  chmod(target.c_str(), 0444);
  fs::create_hard_link(target, drive_.base / "old-inode");
  ASSERT_EQ(Replace(target, "new"), HostWrite::Written);
  EXPECT_EQ(TempDrive::ReadFile(target), "new");
  EXPECT_EQ(ModeOf(target), 0644u);
  EXPECT_EQ(ModeOf(drive_.base / "old-inode"), 0444u);
  EXPECT_EQ(TempDrive::ReadFile(drive_.base / "old-inode"), "old");
  EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"ro.png"});

  const mode_t previous = umask(027);
  EXPECT_EQ(Replace(dir_ / "new.png", "n"), HostWrite::Written);
  umask(previous);
  EXPECT_EQ(ModeOf(dir_ / "new.png"), 0640u);
}

// A file root replaces keeps its owner and group (one run with sudo over a
// user's files leaves them the user's), and one the user replaces keeps its
// group where the user belongs to it.
TEST_P(SafeReplaceTest, AReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  const fs::path target = dir_ / "theirs.png";
  TempDrive::WriteFile(target, "old");
  ASSERT_EQ(chown(target.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(Replace(target, "new"), HostWrite::Written);
  struct stat st;
  ASSERT_EQ(lstat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kOtherUser);
  EXPECT_EQ(st.st_gid, kOtherUser);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(TempDrive::ReadFile(target), "new");
  EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"theirs.png"});
}

// A link standing where the target goes, in a folder of another user, is
// followed only when it is the user's or the folder owner's, as the kernel's
// protected-symlinks rule has it in a sticky shared folder, and so in any
// folder others may write to.
TEST_P(SafeReplaceTest, LinksAreFollowedOnlyWhenTheUsersOrTheFolderOwners) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to another user";
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    HostWrite result;
  };
  const uid_t me = geteuid();
  // clang-format off
  const Case cases[] = {
    {"another user's link in a shared sticky folder", 01777, kOtherUser, kOtherUser + 1, HostWrite::LinkRefused},
    {"the folder owner's link there",                 01777, kOtherUser, kOtherUser,     HostWrite::Written},
    {"my own link there",                             01777, kOtherUser, me,             HostWrite::Written},
    {"another user's link, folder not sticky",        00777, kOtherUser, kOtherUser + 1, HostWrite::LinkRefused},
    {"another user's link, group's folder",           02775, kOtherUser, kOtherUser + 1, HostWrite::LinkRefused},
    {"another user's link, sticky but not shared",    01755, kOtherUser, kOtherUser + 1, HostWrite::LinkRefused},
    {"the folder owner's link, folder not sticky",    00777, kOtherUser, kOtherUser,     HostWrite::Written},
    {"my own link, folder not sticky",                00777, kOtherUser, me,             HostWrite::Written},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path shared = dir_ / "shared";
    const fs::path victim = drive_.base / "victim";
    fs::remove_all(shared);
    fs::create_directory(shared);
    TempDrive::WriteFile(victim, "precious");
    fs::create_symlink(victim, shared / "y.png");
    ASSERT_EQ(lchown((shared / "y.png").c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    EXPECT_EQ(Replace(shared / "y.png", "planted"), c.result);
    const bool refused = c.result == HostWrite::LinkRefused;
    EXPECT_EQ(TempDrive::ReadFile(victim), refused ? "precious" : "planted");
    EXPECT_TRUE(fs::is_symlink(shared / "y.png"));
    EXPECT_EQ(NamesIn(shared), std::vector<std::string>{"y.png"});
  }
}

// What a named temporary left by a killed replace becomes: swept by the next
// replace in that folder, unless a running replace holds it or it is not
// this program's or this user's.
TEST_P(SafeReplaceTest, StaleNamedTemporariesAreSweptWhereTheyCanBeLeft) {
  const fs::path sub = dir_ / "sub";
  fs::create_directory(sub);
  TempDrive::WriteFile(sub / ".velonyx-Ab3xYz", "partial");
  TempDrive::WriteFile(sub / ".velonyx-notours", "other program");
  TempDrive::WriteFile(sub / ".velonyx-Qq", "other pattern");
  TempDrive::WriteFile(sub / ".velonyx-HELD00", "being written");
  const int held = open((sub / ".velonyx-HELD00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ASSERT_EQ(Replace(sub / "pic.png", "new"), HostWrite::Written);
  std::vector<std::string> expected{".velonyx-HELD00", ".velonyx-Qq", ".velonyx-notours",
                                    "pic.png"};
  // A host with unnamed files makes a named one only for the instant before
  // it replaces an existing file, so a new file looks for none.
  if (GetParam()) expected.insert(expected.begin(), ".velonyx-Ab3xYz");
  EXPECT_EQ(NamesIn(sub), expected);
  // Replacing the existing file does look.
  ASSERT_EQ(Replace(sub / "pic.png", "newer"), HostWrite::Written);
  if (GetParam()) expected.erase(expected.begin());
  EXPECT_EQ(NamesIn(sub), expected);
  close(held);
}

// Each result the converter reports, and nothing left beside the target.
TEST_P(SafeReplaceTest, ResultsAndNoLeftovers) {
  TempDrive::WriteFile(dir_ / "old.png", "old");
  fs::create_directory(dir_ / "dir.png");
  fs::create_symlink(dir_ / "nowhere", dir_ / "broken.png");
  EXPECT_EQ(Replace(dir_ / "old.png", "new", false), HostWrite::Exists);
  EXPECT_EQ(Replace(dir_ / "dir.png", "new"), HostWrite::Directory);
  EXPECT_EQ(Replace(dir_ / "broken.png", "new"), HostWrite::Failed);
  HostFileId id;
  ASSERT_TRUE(HostFileIdOf((dir_ / "old.png").string(), id));
  EXPECT_EQ(HostReplaceFile((dir_ / "old.png").string(), Bytes("x"), true, id),
            HostWrite::SameAsRead);
  SafeReplaceFailNextNaming(true);
  EXPECT_EQ(Replace(dir_ / "old.png", "new"), HostWrite::Failed);
  SafeReplaceFailNextNaming(true);
  EXPECT_EQ(Replace(dir_ / "fresh.png", "new"), HostWrite::Failed);
  EXPECT_EQ(TempDrive::ReadFile(dir_ / "old.png"), "old");
  EXPECT_EQ(NamesIn(dir_), (std::vector<std::string>{"broken.png", "dir.png", "old.png"}));
}

}  // namespace
