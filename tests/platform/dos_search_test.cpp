// Directory search: attributes of every kind of entry, the attribute mask,
// patterns, sizes, and directories that cannot be listed.
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "dos_unprivileged.h"
#include "support/temp_drive.h"

namespace {

using DosSearchTest = TempDriveTest;

struct Found {
  uint8_t attr;
  uint32_t size;
  bool operator==(const Found&) const = default;
};

std::map<std::string, Found> FindAll(std::string_view pattern, uint8_t mask,
                                     uint16_t* firstStatus = nullptr) {
  std::map<std::string, Found> found;
  DosSearch search;
  uint16_t status = DosFindFirst(pattern, mask, search);
  if (firstStatus != nullptr) *firstStatus = status;
  for (; status == kDosOk; status = DosFindNext(search))
    found[search.name] = {search.attr, search.size};
  EXPECT_EQ(DosFindNext(search), kDosNoMoreFiles);
  return found;
}

TEST_F(DosSearchTest, EveryKindOfEntryGetsItsAttributes) {
  std::filesystem::create_directories(c_ / "SUB");
  std::filesystem::create_directories(c_ / ".git");
  Write(c_ / "GAME.SCR", std::string(6912, 'x'));
  Write(c_ / ".profile", "abc");
  Write(c_ / "BIG.BIN", "");
  std::filesystem::resize_file(c_ / "BIG.BIN", 5ULL << 30);
  ASSERT_EQ(mkfifo((c_ / "PIPE").c_str(), 0666), 0);
  std::filesystem::create_symlink(c_ / "nowhere", c_ / "BROKEN");
  std::filesystem::create_symlink(c_ / "LOOP", c_ / "LOOP");
  std::filesystem::create_symlink(c_ / "SUB", c_ / "DIRLINK");
  std::filesystem::create_symlink(c_ / "GAME.SCR", c_ / "FILELINK");

  // clang-format off
  const std::map<std::string, Found> all = {
    {"SUB",       {kAttrDirectory,               0}},
    {"GIT~1",     {kAttrDirectory | kAttrHidden, 0}},
    {"GAME.SCR",  {kAttrArchive,                 6912}},
    {"PROFIL~1",  {kAttrArchive | kAttrHidden,   3}},
    {"BIG.BIN",   {kAttrArchive,                 0xFFFFFFFF}},
    {"PIPE",      {kAttrSystem,                  0}},
    {"BROKEN",    {kAttrSystem,                  0}},
    {"LOOP",      {kAttrSystem,                  0}},
    {"DIRLINK",   {kAttrDirectory,               0}},  // links are followed
    {"FILELINK",  {kAttrArchive,                 6912}},
  };
  // clang-format on
  EXPECT_EQ(FindAll("*.*", kAttrAnyFile), all);
  // Each found by its own name gets the attributes the listing gives it.
  for (const auto& [name, found] : all)
    EXPECT_EQ(FindAll(name, kAttrAnyFile), (std::map<std::string, Found>{{name, found}})) << name;

  // Without their bits in the mask, directories, hidden and system entries stay out.
  std::map<std::string, Found> plain;
  std::map<std::string, Found> withDirs;
  for (const auto& [name, found] : all) {
    bool dir = found.attr & kAttrDirectory, hidden = found.attr & kAttrHidden;
    bool system = found.attr & kAttrSystem;
    if (!dir && !hidden && !system) plain[name] = found;
    if (!hidden && !system) withDirs[name] = found;
  }
  EXPECT_EQ(FindAll("*.*", 0), plain);
  EXPECT_EQ(FindAll("*.*", kAttrDirectory), withDirs);

  // Nothing was opened: the FIFO is still unread and no call blocked.
  EXPECT_TRUE(std::filesystem::is_fifo(c_ / "PIPE"));
}

TEST_F(DosSearchTest, PatternsAndExactNames) {
  Write(c_ / "game.scr", "x");
  Write(c_ / "TITLE.SCR", "xx");
  Write(c_ / "LOGO.BMP", "xxx");
  Write(c_ / "README", "");
  std::filesystem::create_directories(c_ / "SUB");
  Write(c_ / "SUB" / "INNER.SCR", "i");

  auto names = [](const std::map<std::string, Found>& found) {
    std::vector<std::string> out;
    for (const auto& entry : found) out.push_back(entry.first);
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(FindAll("*.SCR", kAttrAnyFile)), (Names{"GAME.SCR", "TITLE.SCR"}));
  EXPECT_EQ(names(FindAll("*", kAttrAnyFile)), (Names{"README", "SUB"}));  // as DOS: no extension
  EXPECT_EQ(names(FindAll("T????.*", kAttrAnyFile)), (Names{"TITLE.SCR"}));
  EXPECT_EQ(names(FindAll("????.*", 0)), (Names{"GAME.SCR", "LOGO.BMP"}));  // ? matches a blank
  EXPECT_EQ(names(FindAll("SUB\\*.*", kAttrAnyFile)), (Names{"INNER.SCR"}));
  EXPECT_EQ(names(FindAll("C:\\SUB\\*.*", kAttrAnyFile)), (Names{"INNER.SCR"}));

  // One exact name, as the panel refreshes a single entry; the host name works too.
  EXPECT_EQ(FindAll("TITLE.SCR", kAttrAnyFile),
            (std::map<std::string, Found>{{"TITLE.SCR", {kAttrArchive, 2}}}));
  EXPECT_EQ(names(FindAll("game.scr", kAttrAnyFile)), (Names{"GAME.SCR"}));
  EXPECT_EQ(names(FindAll("SUB", kAttrAnyFile)), (Names{"SUB"}));
  uint16_t status = kDosOk;
  EXPECT_TRUE(FindAll("MISSING.SCR", kAttrAnyFile, &status).empty());
  EXPECT_NE(status, kDosOk);
  EXPECT_TRUE(FindAll("*.XPC", kAttrAnyFile, &status).empty());
  EXPECT_NE(status, kDosOk);
}

TEST_F(DosSearchTest, DirectoriesThatCannotBeListed) {
  std::filesystem::create_directories(c_ / "LOCKED");
  Write(c_ / "LOCKED" / "A.SCR", "a");
  std::filesystem::create_directories(c_ / "GONE");
  uint16_t status = kDosOk;

  // Root reads any directory: the permissions are tried as another user.
  dos_test::RunUnprivileged(base_, [this, &status] {
    using std::filesystem::perms;
    std::filesystem::permissions(c_ / "LOCKED", perms::none);
    EXPECT_TRUE(FindAll("LOCKED\\*.*", kAttrAnyFile, &status).empty());
    EXPECT_NE(status, kDosOk);
    EXPECT_FALSE(FileExists("LOCKED\\A.SCR"));
    // Enterable but not listable: files are still reached by their host names.
    std::filesystem::permissions(c_ / "LOCKED", perms::owner_exec | perms::owner_write);
    EXPECT_TRUE(FindAll("LOCKED\\*.*", kAttrAnyFile, &status).empty());
    EXPECT_NE(status, kDosOk);
    EXPECT_TRUE(FileExists("LOCKED\\A.SCR"));
    DosFile file;
    EXPECT_EQ(DosCreate(file, "LOCKED\\NEW.SCR"), kDosOk);
    EXPECT_EQ(DosClose(file), kDosOk);
    EXPECT_TRUE(FileExists("LOCKED\\NEW.SCR"));
  });
  std::filesystem::permissions(c_ / "LOCKED", std::filesystem::perms::owner_all);

  // The current directory removed behind the program: the search fails, the
  // parent is still reachable.
  ASSERT_EQ(DosChDir("GONE"), kDosOk);
  std::filesystem::remove(c_ / "GONE");
  EXPECT_TRUE(FindAll("*.*", kAttrAnyFile, &status).empty());
  EXPECT_EQ(status, kDosPathNotFound);
  EXPECT_EQ(DosChDir(".."), kDosOk);
  EXPECT_EQ(FindAll("*.*", kAttrDirectory).count("LOCKED"), 1u);

  // A drive whose root vanished.
  std::filesystem::remove_all(d_);
  EXPECT_TRUE(FindAll("D:\\*.*", kAttrAnyFile, &status).empty());
  EXPECT_NE(status, kDosOk);
}

}  // namespace
