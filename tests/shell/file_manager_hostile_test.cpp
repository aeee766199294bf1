// The file manager on folders that change or misbehave under it: an empty
// root, a folder removed or made unreadable, files renamed or replaced by a
// pipe behind its back, long host names, more items than a panel holds. The
// program must never hang, crash or show one file's picture for another.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "panels/panel.h"
#include "panels/screen_checks.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "support/screen_text.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

const std::string kEsc(kPressEsc);
const std::string kDown(kPressDown);
const std::string kUp(kPressUp);
const std::string kEnter(kPressEnter);
const std::string kBackspace(kPressBackspace);
const std::string kReRead(kPressF2);

const Panel& Left() {
  return Panels()[0];
}

std::string CurrentDir() {
  std::string path;
  DosGetCurDir(0, path);
  return path;
}

// The x1 preview area (the program runs with /s1 at 640x480).
constexpr int kPreviewX = 191, kPreviewY = 143;

bool PreviewIs(uint8_t code) {
  return AreaHolds(kPreviewX, kPreviewY, 1, code, true);
}
// The "UNKNOWN FORMAT" caption shows light red through its stripes.
bool PreviewUnknown() {
  for (int y = 231; y < 247; ++y)
    for (int x = kPreviewX; x < kPreviewX + 256; ++x)
      if (GetPixel(x, y) == 12) return true;
  return false;
}
// The Spectrum colour (0..7) of a SolidScr picture in the preview, or -1.
int PreviewColour() {
  for (int c = 0; c < 8; ++c)
    if (PreviewIs(kBaseCodeOf[c])) return c;
  return -1;
}
// The colour a SolidScr file holds on the host, or -1 when it is not one.
int HostColour(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  return bytes.size() == 6912 ? bytes[6144] : -1;
}

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  size_t Run(const std::vector<ScriptStep>& steps) { return RunScript({"/s1"}, steps); }
  TempDrive drive;
};

TEST_F(Hostile, EmptyRootShowsAnEmptyPanelAndABlackPreview) {
  std::vector<ScriptStep> steps;
  for (const std::string& key :
       {kDown, kUp, kEnter, std::string(" "), std::string(kPressIns), std::string(kPressPgDn),
        std::string(kPressPgUp), std::string("*"), kBackspace, kReRead, std::string("a")})
    steps.push_back({nullptr, key});
  steps.push_back({[] {
                     EXPECT_EQ(Left().count, 0);
                     EXPECT_EQ(Left().cursor, 1);
                     EXPECT_EQ(Left().path.View(), "C:\\");
                     EXPECT_TRUE(PreviewIs(0));
                     EXPECT_EQ(GetPixel(5, 50), 3);  // the empty cursor bar
                     EXPECT_EQ(GetPixel(5, 62), 25);
                   },
                   kEsc});
  EXPECT_EQ(Run(steps), steps.size());
}

TEST_F(Hostile, FolderRemovedWhileShownLeavesAWayOut) {
  drive.Write("SUB/GONE/P.SCR", SolidScr(2));
  ASSERT_EQ(DosChDir("C:\\SUB\\GONE"), kDosOk);
  std::vector<ScriptStep> steps = {
      {[&] {
         ASSERT_EQ(Left().count, 2);
         std::filesystem::remove_all(drive.root / "SUB" / "GONE");
       },
       kDown},
      {[] { EXPECT_TRUE(PreviewUnknown()); }, kReRead},
      // The folder can no longer be listed, and the error box says so.
      {[] { EXPECT_EQ(ErrorBoxMessage(20), "Can't read directory"); }, kEnter},
      {[] {
         EXPECT_LE(Left().count, 1);  // ".." at most
         EXPECT_TRUE(Left().count == 0 || EntryName(Left(), 1) == "..");
       },
       kBackspace},
      {[] {
         EXPECT_EQ(Left().path.View(), "C:\\SUB");
         EXPECT_EQ(CurrentDir(), "C:\\SUB");
         EXPECT_EQ(Left().count, 1);
       },
       kEsc},
  };
  EXPECT_EQ(Run(steps), steps.size());
}

// The other panel's folder removed behind its back: Tab must not leave the
// current directory on the panel just left, where the stale names would reach
// that folder's files (A\P.SCR for B\DEEP\P.SCR); the panel moves up instead.
TEST_F(Hostile, SwitchingToAPanelWhoseFolderWasRemovedMovesItUp) {
  drive.Write("A/P.SCR", SolidScr(2));
  drive.Write("B/P.SCR", SolidScr(4));
  drive.Write("B/DEEP/P.SCR", SolidScr(4));
  const Panel& right = Panels()[1];
  std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressTab)},
      {nullptr, kDown},
      {nullptr, kEnter},  // the right panel into B
      {nullptr, kDown},
      {nullptr, kEnter},  // and into B\DEEP
      {nullptr, std::string(kPressTab)},
      {nullptr, kEnter},  // the left panel into A
      {[&] {
         EXPECT_EQ(right.path.View(), "C:\\B\\DEEP");
         EXPECT_EQ(CurrentDir(), "C:\\A");
         std::filesystem::remove_all(drive.root / "B");
       },
       std::string(kPressTab)},
      {[&] {
         EXPECT_EQ(right.path.View(), "C:\\");
         EXPECT_EQ(CurrentDir(), "C:\\");
         EXPECT_EQ(right.count, 1);  // A alone
         EXPECT_EQ(GetPixel(534, 50), 3);
       },
       kDown},
      {[] { EXPECT_NE(PreviewColour(), 2) << "A\\P.SCR shown for the removed B\\DEEP"; }, kEsc},
  };
  EXPECT_EQ(Run(steps), steps.size());
}

// A listed name keeps reaching the host name it was listed for: after the
// renames below, each entry shows the file that now has its host name, or
// "UNKNOWN FORMAT" when none has; a file that appears with a name differing
// only in case gets a name of its own and is never shown for the old entry.
TEST_F(Hostile, FilesRenamedBehindItsBackNeverShowAnotherFilesPicture) {
  drive.Write("A.SCR", SolidScr(2));
  drive.Write("B.SCR", SolidScr(4));
  drive.Write("C.SCR", SolidScr(1));
  drive.Write("pic.scr", SolidScr(6));
  const std::filesystem::path& root = drive.root;
  std::vector<ScriptStep> steps = {
      {[&] {
         ASSERT_EQ(Left().count, 4);
         EXPECT_EQ(EntryName(Left(), 4), "PIC.SCR");
         std::filesystem::remove(root / "C.SCR");
         std::filesystem::rename(root / "A.SCR", root / "C.SCR");
         std::filesystem::rename(root / "B.SCR", root / "A.SCR");
         drive.Write("PIC.SCR", SolidScr(3));
       },
       " "},  // Space on A.SCR moves on to B.SCR
      {[] { EXPECT_TRUE(PreviewUnknown()) << "colour " << PreviewColour(); }, kDown},
      {[] { EXPECT_EQ(PreviewColour(), 2); }, kDown},  // C.SCR: A's old picture
      {[] { EXPECT_EQ(PreviewColour(), 6); }, kUp},    // PIC.SCR is still pic.scr
      {nullptr, kUp},
      {nullptr, kUp},
      {[] { EXPECT_EQ(PreviewColour(), 4); }, kReRead},  // A.SCR: B's old picture
      {[] {
         ASSERT_EQ(Left().count, 4);
         const uint16_t added = FindEntry(Left(), "PIC.SCR", 1, 4) == 3 ? 4 : 3;
         EXPECT_NE(EntryName(Left(), added), "PIC.SCR");
         Panels()[0].cursor = static_cast<uint16_t>(added - 1);
       },
       kDown},
      {[] { EXPECT_EQ(PreviewColour(), 3); }, kEsc},  // the new file under its own name
  };
  EXPECT_EQ(Run(steps), steps.size());
}

TEST_F(Hostile, PipeOrSocketPutInAPicturesPlaceIsNeverOpened) {
  drive.Write("A.SCR", SolidScr(2));
  drive.Write("B.SCR", SolidScr(4));
  drive.Write("C.SCR", SolidScr(6));
  int sock = -1;
  std::vector<ScriptStep> steps = {
      {[&] {
         std::filesystem::remove(drive.root / "B.SCR");
         ASSERT_EQ(mkfifo((drive.root / "B.SCR").c_str(), 0644), 0);
         std::filesystem::remove(drive.root / "C.SCR");
         sock = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s",
                       (drive.root / "C.SCR").c_str());
         ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       },
       kDown},
      {[] { EXPECT_TRUE(PreviewUnknown()); }, kDown},
      {[] { EXPECT_TRUE(PreviewUnknown()); }, kReRead},
      {[] { EXPECT_EQ(Left().count, 1); }, kEsc},  // neither is listed now
  };
  EXPECT_EQ(Run(steps), steps.size());
  close(sock);
}

TEST_F(Hostile, LongHostNamesAreListedAndPreviewedThroughTheirAliases) {
  drive.Write("A Rather Long Picture Name.scr", SolidScr(2));
  drive.Write("A Rather Long Picture Name, again.scr", SolidScr(4));
  drive.Write("lower.scr", SolidScr(6));
  std::vector<ScriptStep> steps = {
      {[] {
         ASSERT_EQ(Left().count, 3);
         for (uint16_t i = 1; i <= 3; ++i) EXPECT_LE(EntryName(Left(), i).size(), 12u);
         EXPECT_EQ(EntryName(Left(), 3), "LOWER.SCR");
       },
       " "},
      {nullptr, kUp},
      {[] {
         std::filesystem::path host;
         ASSERT_TRUE(DosToHostPath(EntryName(Left(), 1), host));
         EXPECT_EQ(PreviewColour(), HostColour(host));
       },
       kDown},
      {[] {
         std::filesystem::path host;
         ASSERT_TRUE(DosToHostPath(EntryName(Left(), 2), host));
         EXPECT_EQ(PreviewColour(), HostColour(host));
         EXPECT_NE(HostColour(host), 6);
       },
       kDown},
      {[] { EXPECT_EQ(PreviewColour(), 6); }, kEsc},
  };
  EXPECT_EQ(Run(steps), steps.size());
}

TEST_F(Hostile, FolderOfMoreItemsThanAPanelHoldsListsTheFirst2500) {
  std::filesystem::create_directories(drive.root / "BIG");
  for (int i = 0; i < 2600; ++i)
    drive.Write("BIG/P" + std::to_string(10000 + i) + ".SCR", SolidScr(i % 8));
  ASSERT_EQ(DosChDir("C:\\BIG"), kDosOk);
  const std::string cut = "Only the first 2500 entries are listed";
  std::vector<ScriptStep> steps = {
      {[&] { EXPECT_EQ(ErrorBoxMessage(static_cast<int>(cut.size())), cut); }, kEnter}};
  for (int i = 0; i < 80; ++i) steps.push_back({nullptr, std::string(kPressPgDn)});
  steps.push_back({[] {
                     EXPECT_EQ(Left().count, 2500);
                     EXPECT_EQ(Left().cursor, 2500);
                     EXPECT_EQ(Left().topIndex, 2497);
                     const std::string name = EntryName(Left(), 2500);
                     EXPECT_EQ(PreviewColour(), (std::stoi(name.substr(1, 5)) - 10000) % 8);
                   },
                   kEsc});
  EXPECT_EQ(Run(steps), steps.size());
}

// Started in a folder of more items than a panel holds, both panels list it
// cut: the message shows once, and the keys after it reach the panels. "*"
// selects every listed file and F4 "to BMP" converts every listed picture;
// the files the panels do not list are left alone.
TEST_F(Hostile, BatchInAFolderOfMoreItemsThanAPanelHoldsConvertsEveryListedPicture) {
  // In name order: ten pictures, 2488 empty files, the last listed picture
  // (file 2499, entry 2500 after ".."), then pictures past the listing.
  std::vector<std::string> listed, unlisted;
  for (int i = 0; i < 10; ++i) listed.push_back("A" + std::to_string(i));
  for (int i = 0; i < 2488; ++i) drive.Write("BIG/B" + std::to_string(10000 + i), {});
  listed.push_back("C");
  for (int i = 0; i < 20; ++i) unlisted.push_back("D" + std::to_string(i));
  for (const auto* names : {&listed, &unlisted})
    for (const std::string& name : *names) drive.Write("BIG/" + name + ".SCR", SolidScr(2));
  ASSERT_EQ(DosChDir("C:\\BIG"), kDosOk);
  const std::string cut = "Only the first 2500 entries are listed";
  const std::vector<ScriptStep> steps = {
      {[&] {
         EXPECT_EQ(Panels()[1].path.View(), "C:\\BIG");
         EXPECT_EQ(ErrorBoxMessage(static_cast<int>(cut.size())), cut);
       },
       kEnter},
      {[&] {
         EXPECT_EQ(ErrorBoxMessage(static_cast<int>(cut.size())), "");
         EXPECT_EQ(Left().count, 2500);
         EXPECT_EQ(Left().selectedCount, 0);
       },
       "*"},
      {[] { EXPECT_EQ(Left().selectedCount, 2499); }, std::string(kPressF4)},
      {nullptr, kEnter},
      {[&] {
         std::error_code error;  // a missing file gives size -1
         for (const std::string& name : listed)
           EXPECT_EQ(std::filesystem::file_size(drive.root / "BIG" / (name + ".BMP"), error),
                     24694u)
               << name;
         for (const std::string& name : unlisted)
           EXPECT_FALSE(std::filesystem::exists(drive.root / "BIG" / (name + ".BMP"))) << name;
         // Converted pictures and unreadable files alike leave the selection.
         EXPECT_EQ(Left().selectedCount, 0);
       },
       kEsc},
  };
  EXPECT_EQ(Run(steps), steps.size());
}

// An unreadable folder can only be made for a user without root's powers:
// as root the check runs in a child that gives them up.
TEST_F(Hostile, UnreadableFolderIsShownEmptyAndLeftAgain) {
  std::filesystem::create_directories(drive.root / "LOCKED");
  drive.Write("LOCKED/P.SCR", SolidScr(2));
  drive.Write("Q.SCR", SolidScr(4));
  // The unprivileged user must reach the drive's root.
  const auto temp = std::filesystem::temp_directory_path();
  for (auto dir = drive.root; dir != temp && dir.has_relative_path(); dir = dir.parent_path())
    std::filesystem::permissions(dir, std::filesystem::perms::all);
  std::filesystem::permissions(drive.root / "LOCKED", std::filesystem::perms::none);
  // Each failed check adds its reason; the child writes them to stderr.
  auto body = [&]() -> std::string {
    std::string failed;
    auto check = [&](bool ok, const char* what) {
      if (!ok)
        failed += std::string(what) + " (" + std::string(Left().path.View()) + ", " +
                  std::to_string(Left().count) + " entries); ";
    };
    std::vector<ScriptStep> steps = {
        {nullptr, kEnter},
        {[&] {
           // Refused: the panel stays; entered: the folder shows at most "..".
           const bool stayed = Left().path.View() == "C:\\" && Left().count == 2;
           const bool entered = Left().path.View() == "C:\\LOCKED" && Left().count <= 1;
           check(stayed || entered, "after Enter");
         },
         kBackspace},
        {[&] {
           check(Left().path.View() == "C:\\" && Left().count == 2, "after Backspace");
           check(EntryName(Left(), Left().cursor) == "LOCKED", "cursor on LOCKED");
         },
         kDown},
        {[&] { check(PreviewIs(kBaseCodeOf[4]), "Q.SCR previewed"); }, kEsc},
    };
    if (RunScript({"/s1"}, steps) != steps.size()) failed += "ended early";
    return failed;
  };
  if (geteuid() != 0) {
    EXPECT_EQ(body(), "");
  } else {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      const std::string failed = body();
      if (!failed.empty()) std::fprintf(stderr, "unreadable folder: %s\n", failed.c_str());
      _exit(failed.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  std::filesystem::permissions(drive.root / "LOCKED", std::filesystem::perms::owner_all);
}

}  // namespace
