// Never the wrong file: a folder is listed, then changed behind the program's
// back, then a DOS call is made with a name from that listing. Whatever the
// change, the call may read, write or erase only the host entry the listing
// showed under that name, and only if it is still there; every other file
// keeps its content and mode, and the file-exists test agrees with what a
// create would replace. Checked by content, as root and as an unprivileged
// user, for a table of changes and for a seeded random run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "dos_unprivileged.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// Every entry under a folder: content for files, a mark for the rest, and mode bits.
struct Seen {
  std::string content;
  unsigned mode = 0;
  bool operator==(const Seen&) const = default;
};
using Snapshot = std::map<std::string, Seen>;

Snapshot Take(const fs::path& base) {
  Snapshot snapshot;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(
           base, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    struct stat st;
    if (lstat(it->path().c_str(), &st) != 0) continue;
    Seen seen{"", static_cast<unsigned>(st.st_mode & 07777)};
    if (S_ISREG(st.st_mode))
      seen.content = TempDrive::ReadFile(it->path());
    else if (S_ISDIR(st.st_mode))
      seen.content = "<dir>";
    else if (S_ISLNK(st.st_mode))
      seen.content = "<link " + fs::read_symlink(it->path()).string() + ">";
    snapshot[fs::relative(it->path(), base).string()] = seen;
  }
  return snapshot;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The DOS calls that can reach a file by name. Each returns what it read
// ("" when it read nothing) and reports through `ok` whether it succeeded.
struct Call {
  const char* name;
  bool creates;  // may make a new entry
  std::function<std::string(const std::string& dosName, bool& ok)> run;
};

const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      {"open and read", false,
       [](const std::string& n, bool& ok) {
         DosFile file;
         ok = DosOpenRead(file, n) == kDosOk;
         if (!ok) return std::string();
         std::array<uint8_t, 64> buffer{};
         size_t count = 0;
         DosRead(file, buffer, count);
         DosClose(file);
         return std::string(buffer.begin(), buffer.begin() + static_cast<long>(count));
       }},
      {"create", true,
       [](const std::string& n, bool& ok) {
         DosFile file;
         ok = DosCreate(file, n) == kDosOk;
         size_t count = 0;
         if (ok) ok = DosWrite(file, Bytes("written"), count) == kDosOk && DosClose(file) == kDosOk;
         return std::string();
       }},
      {"replace", true,
       [](const std::string& n, bool& ok) {
         DosFile file;
         ok = DosReplaceFile(file, n) == kDosOk;
         size_t count = 0;
         if (ok) ok = DosWrite(file, Bytes("written"), count) == kDosOk && DosClose(file) == kDosOk;
         return std::string();
       }},
      {"erase", false,
       [](const std::string& n, bool& ok) {
         ok = DosErase(n) == kDosOk;
         return std::string();
       }},
      {"set read-only", false,
       [](const std::string& n, bool& ok) {
         ok = DosSetAttr(n, kAttrReadOnly | kAttrArchive) == kDosOk;
         return std::string();
       }},
      {"get attributes", false,
       [](const std::string& n, bool& ok) {
         uint8_t attr = 0;
         ok = DosGetAttr(n, attr) == kDosOk;
         return std::string();
       }},
      {"find by name", false,
       [](const std::string& n, bool& ok) {
         DosSearch search;
         ok = DosFindFirst(n, kAttrAnyFile, search) == kDosOk;
         return std::string();
       }},
      {"make directory", true,
       [](const std::string& n, bool& ok) {
         ok = DosMkDir(n) == kDosOk;
         return std::string();
       }},
      {"remove directory", false,
       [](const std::string& n, bool& ok) {
         ok = DosRmDir(n) == kDosOk;
         return std::string();
       }},
  };
  return calls;
}

// The latest listing of the current directory: 8.3 name -> host name.
std::map<std::string, std::string> ListCurrent() {
  std::map<std::string, std::string> listing;
  DosSearch search;
  for (uint16_t status = DosFindFirst("*.*", kAttrAnyFile, search); status == kDosOk;
       status = DosFindNext(search)) {
    fs::path host;
    if (DosToHostPath(search.name, host)) listing[search.name] = host.filename().string();
  }
  return listing;
}

// Checks one call made with `dosName`, which the latest listing showed for
// the host entry `target` (a full host path). `targetThere` says whether the
// outside change left that entry in place.
void CheckCall(const Call& call, const std::string& dosName, const fs::path& base,
               const fs::path& target, bool targetThere, const std::string& targetContent) {
  SCOPED_TRACE(std::string(call.name) + " " + dosName);
  const bool exists = FileExists(dosName);
  struct stat st;
  const bool targetIsFile = stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const Snapshot before = Take(base);
  bool ok = false;
  const std::string read = call.run(dosName, ok);
  const Snapshot after = Take(base);
  const std::string targetKey = fs::relative(target, base).string();

  // Only the target may change; nothing else that was there before.
  for (const auto& [path, seen] : before) {
    if (targetThere && path == targetKey) continue;
    auto it = after.find(path);
    EXPECT_TRUE(it != after.end() && it->second == seen) << "touched " << path;
  }
  for (const auto& [path, seen] : after) {
    if (before.count(path) != 0) continue;
    EXPECT_TRUE(call.creates) << "made " << path;
    EXPECT_EQ(fs::path(path).filename().string().rfind(".velonyx", 0), std::string::npos)
        << "left " << path;
  }
  // What is read is the target's content; the exists test tells the truth.
  if (ok && !read.empty()) {
    EXPECT_EQ(read, targetContent);
  }
  EXPECT_EQ(exists, targetThere && targetIsFile);
  if (!exists && call.creates && before.count(targetKey) != 0 && after.count(targetKey) != 0) {
    EXPECT_EQ(after.at(targetKey), before.at(targetKey)) << "replaced without asking";
  }
}

struct Change {
  const char* name;
  bool targetThere;   // the listed entry is still where it was
  bool unprivileged;  // only meaningful for a user whom permissions hold
  // Changes `folder` (the listed folder, reached as `link` when that is set).
  std::function<void(const fs::path& folder, const std::string& targetHost,
                     const std::string& dosName)>
      apply;
};

void WriteFile(const fs::path& path, const std::string& content) {
  TempDrive::WriteFile(path, content);
}

// The folder is replaced at its path by another holding files of the same
// names, among them one named literally like the alias.
void ReplaceFolder(const fs::path& folder, const std::string& dosName) {
  fs::path fresh = folder.string() + ".new";
  fs::create_directories(fresh);
  for (const auto& entry : fs::directory_iterator(folder))
    WriteFile(fresh / entry.path().filename(), "new " + entry.path().filename().string());
  WriteFile(fresh / dosName, "literal in new");
  fs::remove_all(folder);
  fs::rename(fresh, folder);
}

const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"none", true, false, [](const fs::path&, const std::string&, const std::string&) {}},
      {"rename", false, false,
       [](const fs::path& f, const std::string& t, const std::string&) {
         fs::rename(f / t, f / ("renamed " + t));
       }},
      {"case-only rename", false, false,
       [](const fs::path& f, const std::string& t, const std::string&) {
         fs::rename(f / t, f / TempDrive::Upper(t));
       }},
      {"delete", false, false,
       [](const fs::path& f, const std::string& t, const std::string&) { fs::remove(f / t); }},
      {"delete, and a file named like the alias", false, false,
       [](const fs::path& f, const std::string& t, const std::string& n) {
         fs::remove(f / t);
         WriteFile(f / n, "literal");
       }},
      {"folder replaced", false, false,
       [](const fs::path& f, const std::string&, const std::string& n) { ReplaceFolder(f, n); }},
      {"link repointed", false, false,
       [](const fs::path& f, const std::string&, const std::string& n) {
         // `f` is the link; its old target stays as it was.
         fs::path other = f.parent_path() / "v2";
         fs::create_directories(other);
         for (const auto& entry : fs::directory_iterator(f))
           WriteFile(other / entry.path().filename(), "v2 " + entry.path().filename().string());
         WriteFile(other / n, "literal in v2");
         fs::remove(f);
         fs::create_directory_symlink("v2", f);
       }},
      {"read permission removed", true, true,
       [](const fs::path& f, const std::string&, const std::string&) {
         chmod(f.c_str(), 0311);  // enterable, not listable, even by its owner
       }},
      {"read permission removed, then delete and a literal alias", false, true,
       [](const fs::path& f, const std::string& t, const std::string& n) {
         fs::remove(f / t);
         WriteFile(f / n, "literal");
         chmod(f.c_str(), 0311);
       }},
      {"delete and a literal alias, time stamp set back", false, false,
       [](const fs::path& f, const std::string& t, const std::string& n) {
         struct stat st;
         stat(f.c_str(), &st);
         fs::remove(f / t);
         WriteFile(f / n, "literal");
         const timespec times[2] = {st.st_atim, st.st_mtim};
         utimensat(AT_FDCWD, f.c_str(), times, 0);
       }},
  };
  return changes;
}

class DosOutsideChanges : public TempDriveTest {
 protected:
  // A folder of files with unique contents, listed from inside; returns the
  // host path of the listed folder.
  fs::path MakeListedFolder(const std::string& caseName, bool throughLink,
                            std::map<std::string, std::string>& listing) {
    fs::path caseDir = c_ / caseName;
    fs::path real = caseDir / (throughLink ? "v1" : "folder");
    fs::create_directories(real);
    for (const char* host : {"picture.scr", "longname 1.scr", "longname 2.scr", "other.scr"})
      Write(real / host, std::string("content of ") + host);
    fs::path listed = real;
    if (throughLink) {
      listed = caseDir / "latest";
      fs::create_directory_symlink("v1", listed);
    }
    EXPECT_EQ(DosChDir("\\" + caseName + "\\" + (throughLink ? "LATEST" : "FOLDER")), kDosOk);
    listing = ListCurrent();
    return listed;
  }

  void RunTable(const std::string& prefix) {
    int number = 0;
    for (const Change& change : Changes()) {
      if (change.unprivileged && geteuid() == 0) continue;  // root reads any folder
      for (const char* targetHost : {"picture.scr", "longname 1.scr"}) {
        for (const Call& call : Calls()) {
          SCOPED_TRACE(std::string(change.name) + ", " + targetHost);
          const std::string caseName = prefix + std::to_string(number++);
          const bool link = std::string(change.name) == "link repointed";
          std::map<std::string, std::string> listing;
          fs::path folder = MakeListedFolder(caseName, link, listing);
          std::string dosName;
          for (const auto& [shortName, host] : listing)
            if (host == targetHost) dosName = shortName;
          ASSERT_FALSE(dosName.empty());
          fs::path target = (link ? c_ / caseName / "v1" : folder) / targetHost;
          const std::string content = Read(target);
          change.apply(folder, targetHost, dosName);
          CheckCall(call, dosName, c_ / caseName, target, change.targetThere, content);
          chmod(folder.c_str(), 0755);
        }
      }
    }
  }
};

TEST_F(DosOutsideChanges, EveryCallAfterEveryChange) {
  RunTable("ROOT");
  dos_test::RunUnprivileged(base_, [this] { RunTable("USER"); });
}

// A listing made after a change shows it even when the folder's time stamp
// was set back, as on file systems whose clock is too coarse to show it.
TEST_F(DosOutsideChanges, ListingSeesChangesBehindAnUnchangedTimeStamp) {
  Write(c_ / "first.scr", "1");
  EXPECT_EQ(ListCurrent().count("FIRST.SCR"), 1u);
  struct stat st;
  ASSERT_EQ(stat(c_.c_str(), &st), 0);
  fs::remove(c_ / "first.scr");
  for (int i = 0; i < 12; ++i) Write(c_ / ("new " + std::to_string(i) + ".scr"), "n");
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, c_.c_str(), times, 0), 0);
  std::map<std::string, std::string> listing = ListCurrent();
  EXPECT_EQ(listing.size(), 12u);
  EXPECT_EQ(listing.count("FIRST.SCR"), 0u);
}

// Names survive the paths that first reached their folder: a table is kept
// by the folder's identity, through a link that is then removed, and through
// a rename away and back.
TEST_F(DosOutsideChanges, NamesOutliveThePathTheyWereSeenUnder) {
  fs::create_directories(c_ / "real");
  Write(c_ / "real" / "longname 1.scr", "one");
  Write(c_ / "real" / "longname 2.scr", "two");
  fs::create_directory_symlink(c_ / "real", c_ / "via");
  ASSERT_EQ(DosChDir("VIA"), kDosOk);
  EXPECT_EQ(ListCurrent()["LONGNA~1.SCR"], "longname 1.scr");
  ASSERT_EQ(DosChDir("\\"), kDosOk);
  fs::remove(c_ / "via");
  fs::remove(c_ / "real" / "longname 1.scr");
  fs::rename(c_ / "real", c_ / "away");
  fs::rename(c_ / "away", c_ / "real");
  ASSERT_EQ(DosChDir("REAL"), kDosOk);
  DosFile file;
  EXPECT_EQ(DosOpenRead(file, "LONGNA~1.SCR"), kDosFileNotFound);
  EXPECT_EQ(DosErase("LONGNA~1.SCR"), kDosFileNotFound);
  EXPECT_EQ(Read(c_ / "real" / "longname 2.scr"), "two");
  EXPECT_EQ(ListCurrent(),
            (std::map<std::string, std::string>{{"LONGNA~2.SCR", "longname 2.scr"}}));
}

// A folder replaced at its path and listed again: the names given there
// stay with their host names, and none goes to another entry.
TEST_F(DosOutsideChanges, AReplacedFolderKeepsThePathsNames) {
  drive_.Fill({{"dir/longname 1.scr", "1"}, {"dir/longname 2.scr", "2"}});
  ASSERT_EQ(DosChDir("DIR"), kDosOk);
  EXPECT_EQ(ListCurrent()["LONGNA~2.SCR"], "longname 2.scr");
  drive_.Fill({{"new/longname 2.scr", "new 2"}, {"new/longname 3.scr", "new 3"}});
  fs::remove_all(c_ / "dir");
  fs::rename(c_ / "new", c_ / "dir");
  DosFile file;
  EXPECT_EQ(DosOpenRead(file, "LONGNA~2.SCR"), kDosPathNotFound);  // until listed again
  EXPECT_EQ(ListCurrent(),
            (std::map<std::string, std::string>{{"LONGNA~2.SCR", "longname 2.scr"},
                                                {"LONGNA~3.SCR", "longname 3.scr"}}));
  EXPECT_EQ(DosErase("LONGNA~1.SCR"), kDosFileNotFound);
  EXPECT_EQ(Read(c_ / "dir" / "longname 2.scr"), "new 2");
}

// Random outside changes between listings and calls with names from the
// latest listing, which may be several changes out of date. The changes aim
// at listed entries, and half of the calls use a name whose entry changed.
void RandomRounds(const fs::path& dir, uint32_t seed, int rounds) {
  std::mt19937 random(seed);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  const std::vector<std::string> stems = {"pic",      "PIC",      "longname", "LONGNAME",
                                          "longna~1", "LONGNA~2", "x y",      "Pic"};
  auto fresh = [&] {
    return stems[pick(stems.size())] + (pick(2) ? " " + std::to_string(pick(3)) : "") + ".scr";
  };
  int serial = 0;
  std::map<std::string, std::string> listing = ListCurrent();
  std::vector<std::string> changed;  // listed names whose entries changed since the listing
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (size_t k = pick(3) + 1; k > 0; --k) {
      const std::string content = "file " + std::to_string(serial++);
      if (listing.empty() || pick(5) == 0) {
        TempDrive::WriteFile(dir / fresh(), content);
        continue;
      }
      auto entry = listing.begin();
      std::advance(entry, static_cast<long>(pick(listing.size())));
      const fs::path host = dir / entry->second;
      std::error_code error;
      switch (pick(4)) {
        case 0:
          fs::remove(host, error);
          break;
        case 1:
          fs::rename(host, dir / fresh(), error);
          break;
        case 2:
          fs::rename(host, dir / TempDrive::Upper(entry->second), error);
          break;
        default: {
          // A file named literally like the listed 8.3 name, in either case.
          std::string name = entry->first;
          if (pick(2)) std::transform(name.begin(), name.end(), name.begin(), ::tolower);
          TempDrive::WriteFile(dir / name, content);
        }
      }
      changed.push_back(entry->first);
    }
    if (pick(3) == 0) {
      listing = ListCurrent();
      changed.clear();
    }
    if (listing.empty()) continue;
    std::string name;
    if (!changed.empty() && pick(2) == 0) {
      name = changed[pick(changed.size())];
    } else {
      auto entry = listing.begin();
      std::advance(entry, static_cast<long>(pick(listing.size())));
      name = entry->first;
    }
    const fs::path target = dir / listing[name];
    const bool there = fs::exists(fs::symlink_status(target));
    const bool file = there && fs::is_regular_file(target);
    const Call& call = Calls()[pick(Calls().size())];
    CheckCall(call, name, dir, target, there, file ? TempDrive::ReadFile(target) : "");
    if (::testing::Test::HasFailure()) return;
  }
}

TEST_F(DosOutsideChanges, SeededRandomRounds) {
  RandomRounds(c_, 20261222, 400);
  fs::create_directories(d_ / "other");
  ASSERT_EQ(DosChDir("D:\\OTHER"), kDosOk);
  dos_test::RunUnprivileged(base_, [this] { RandomRounds(d_ / "other", 7, 300); });
}

}  // namespace
