// The panel model on real folders: what a scan lists and in which order, the
// picture flags, the cap, and the list edits of the file operations.
#include "panels/panel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "formats/formats.h"
#include "panel_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Gives each test its own temporary drive and its own panel. ReadFolder asserts inside a helper,
// so a failed directory change ends only that helper and the test body goes on with the panel as
// it was.
class PanelModel : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has left the test body early, and before the members are destroyed,
  // so the panel is released while the drive still exists.
  void TearDown() override { FreePanel(panel); }
  TempDrive drive;
  Panel panel;
};

TEST_F(PanelModel, ListsParentThenDirectoriesThenFilesInByteOrder) {
  // create_directories makes SUB on the way. The names are created out of order, so the listing
  // shows the sort and not the order of creation.
  for (const char* dir : {"ZZZ", "!DIR", "GAMES", "B"})
    std::filesystem::create_directories(drive.root / "SUB" / dir);
  // The names test byte order around the dot: '-' (0x2D) sorts below letters, and '.' (0x2E) sorts
  // below 'A' and 'S', so A.SCR comes before AAA.SCR and GAME.SCR before GAMES.SCR.
  for (const char* file : {"AAA.SCR", "A", "AB.SCR", "A.SCR", "GAMES.SCR", "GAME.SCR", "-X"})
    WriteSized(drive, std::string("SUB/") + file, 10);
  ReadFolder(panel, "C:\\SUB");
  EXPECT_EQ(panel.path.View(), "C:\\SUB");
  // "!DIR" compares below ".." but ".." keeps entry 1.
  EXPECT_EQ(ListedNames(panel), (Names{"..", "!DIR", "B", "GAMES", "ZZZ", "-X", "A", "A.SCR",
                                       "AAA.SCR", "AB.SCR", "GAME.SCR", "GAMES.SCR"}));
  // The parent entry counts as a directory: four created plus ".." make 5, and with the 7 files
  // the list holds 12.
  EXPECT_EQ(panel.dirCount, 5);
  EXPECT_EQ(panel.fileCount, 7);
  EXPECT_EQ(panel.count, 12);
  EXPECT_EQ(panel.cursor, 1);
  EXPECT_EQ(panel.topIndex, 1);
}

TEST_F(PanelModel, RootHasNoParentAndEmptyFoldersListOnlyParentOrNothing) {
  ReadFolder(panel, "C:\\");
  EXPECT_EQ(panel.path.View(), "C:\\");
  EXPECT_EQ(panel.count, 0);
  // The cursor stays at 1 even for an empty list, so a cursor of 1 does not prove that entry 1
  // exists.
  EXPECT_EQ(panel.cursor, 1);

  std::filesystem::create_directories(drive.root / "EMPTY");
  WriteSized(drive, "FILE.SCR", 6912);
  ReadFolder(panel, "C:\\");
  EXPECT_EQ(ListedNames(panel), (Names{"EMPTY", "FILE.SCR"}));
  ReadFolder(panel, "C:\\EMPTY");
  EXPECT_EQ(ListedNames(panel), (Names{".."}));
  EXPECT_TRUE(panel.Entry(1).isDirectory);
  EXPECT_FALSE(panel.Entry(1).isPicture);
}

TEST_F(PanelModel, NeverListsHiddenItemsPipesOrSocketsAndShowsLongNamesByAlias) {
  WriteSized(drive, ".hidden.scr", 6912);
  std::filesystem::create_directories(drive.root / ".config");
  // The pipe, the socket and the dangling link carry the picture extension, so only their kind can
  // keep them off the list.
  ASSERT_EQ(mkfifo((drive.root / "PIPE.SCR").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (drive.root / "SOCK.SCR").string();
  // sun_path is a fixed-size array, so the copy is bounded by its size. The bind below is what
  // creates the socket's node in the folder.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink(drive.root / "nowhere", drive.root / "BROKEN.SCR");
  WriteSized(drive, "A Rather Long Picture Name.scr", 6912);
  WriteSized(drive, "readonly.scr", 6912);
  std::filesystem::permissions(drive.root / "readonly.scr", std::filesystem::perms::owner_read);

  ReadFolder(panel, "C:\\");
  close(sock);
  // Fatal on a mismatch, because entries 1 and 2 are read below. The two are the long-named file
  // and the read-only one.
  ASSERT_EQ(panel.count, 2) << ::testing::PrintToString(ListedNames(panel));
  // The long host name is listed through the alias that reaches it.
  DosSearch alias;
  // The alias is asked from the search itself, so the test does not depend on how the short name
  // is spelled.
  ASSERT_EQ(DosFindFirst("A Rather Long Picture Name.scr", kAttrAnyFile, alias), kDosOk);
  EXPECT_LE(alias.name.size(), kEntryNameCapacity);
  EXPECT_EQ(ListedNames(panel), (Names{alias.name, "READONLY.SCR"}));
  EXPECT_TRUE(panel.Entry(1).isPicture);
  EXPECT_TRUE(panel.Entry(2).isPicture);
}

// The names have no extension, so the size alone decides. 6913 is one byte past a picture size,
// and 65536 + 6144 would pass for 6144 if the size were cut to 16 bits.
TEST_F(PanelModel, PictureFlagFollowsTheEightSizesOnly) {
  struct SizeCase {
    const char* name;
    size_t size;
    bool picture;
  };
  // clang-format off
  const std::vector<SizeCase> cases = {
      {"S6144",  6144,  true},  {"S6161",  6161,  true},  {"S6912",  6912,  true},
      {"S6929",  6929,  true},  {"S18432", 18432, true},  {"S18449", 18449, true},
      {"S6206",  6206,  true},  {"S24694", 24694, true},  {"S6913",  6913,  false},
      {"S0",     0,     false}, {"S65536", 65536 + 6144, false},
  };
  // clang-format on
  for (const SizeCase& c : cases) WriteSized(drive, c.name, c.size);
  // A directory must not get the flag, whatever its name suggests.
  std::filesystem::create_directories(drive.root / "D6912");
  ReadFolder(panel, "C:\\");
  for (const SizeCase& c : cases) {
    const uint16_t n = FindEntry(panel, c.name, 1, panel.count);
    // Entries are numbered from 1 and FindEntry returns 0 for no match, so the test stops before 0
    // is used as an entry number.
    ASSERT_NE(n, 0) << c.name;
    EXPECT_EQ(EntryIsPicture(panel, n), c.picture) << c.name;
  }
  EXPECT_FALSE(EntryIsPicture(panel, FindEntry(panel, "D6912", 1, panel.count)));
}

TEST(PictureSize, AgreesWithTheFormatRecognitionForEverySize) {
  for (uint32_t size = 0; size < 70000; ++size)
    ASSERT_EQ(IsPictureSize(size), FormatForSize(size) != PictureFormat::None) << size;
  // The sweep above ends at 69999, whose low 16 bits are only 4463, below the smallest picture
  // size. These values cover the wrapped sizes it misses: 65536 + 6912 has low bits 6912, and 3 *
  // 65536 + 18432 has 18432.
  for (uint32_t size : {65536u + 6912u, 0x10000u * 3 + 18432u, 0xFFFFFFFFu})
    EXPECT_FALSE(IsPictureSize(size)) << size;
}

TEST_F(PanelModel, KeepsTheFirst2500ItemsOfALargerFolder) {
  std::filesystem::create_directories(drive.root / "BIG");
  // Numbers 10000 to 12599 all have five digits, so byte order equals numeric order.
  for (int i = 0; i < 2600; ++i) WriteSized(drive, "BIG/F" + std::to_string(10000 + i), 0);
  ReadFolder(panel, "C:\\BIG");
  EXPECT_EQ(panel.count, kPanelCapacity);
  // The parent entry takes one of the 2500 places, which leaves 2499 for files.
  EXPECT_EQ(panel.fileCount, kPanelCapacity - 1);
  EXPECT_EQ(EntryName(panel, 1), "..");
  // Starts at 3 so that the first pair compared is entries 2 and 3, leaving ".." out of the order
  // check. The strict comparison also rules out duplicates.
  for (uint16_t i = 3; i <= panel.count; ++i)
    ASSERT_LT(EntryName(panel, i - 1), EntryName(panel, i)) << i;
}

TEST_F(PanelModel, ReadingAgainDropsSelectionMarksAndCursor) {
  for (const char* f : {"A.SCR", "B.SCR", "C.SCR"}) WriteSized(drive, f, 6912);
  ReadFolder(panel, "C:\\");
  panel.Entry(2).selected = 1;
  panel.selectedCount = 1;
  panel.Entry(3).marked = 1;
  panel.markedCount = 1;
  panel.cursor = panel.topIndex = 3;
  std::filesystem::remove(drive.root / "A.SCR");
  // Called without InitPanel, so ReadPanel itself has to clear the old state. With A.SCR gone the
  // list has two entries, and a cursor left at 3 would point past its end.
  ReadPanel(panel);
  EXPECT_EQ(ListedNames(panel), (Names{"B.SCR", "C.SCR"}));
  EXPECT_EQ(panel.selectedCount, 0);
  EXPECT_EQ(panel.markedCount, 0);
  EXPECT_FALSE(panel.Entry(1).selected || panel.Entry(2).selected);
  EXPECT_EQ(panel.cursor, 1);
  EXPECT_EQ(panel.topIndex, 1);
}

TEST_F(PanelModel, RefreshEntryUpdatesTheFlagOrAppendsUnsorted) {
  WriteSized(drive, "A.SCR", 6912);
  WriteSized(drive, "C.BMP", 100);
  ReadFolder(panel, "C:\\");
  // The flag and its counter are separate fields, so code that sets one by hand must keep the
  // other in step.
  panel.Entry(1).selected = 1;
  panel.selectedCount = 1;

  WriteSized(drive, "A.SCR", 6914);  // rewritten with another size
  RefreshEntry("A.SCR", panel);
  EXPECT_FALSE(panel.Entry(1).isPicture);
  EXPECT_TRUE(panel.Entry(1).selected);  // nothing else changes
  WriteSized(drive, "C.BMP", 24694);
  RefreshEntry("c.bmp", panel);  // found whatever the caller's case
  EXPECT_EQ(panel.count, 2);
  EXPECT_TRUE(panel.Entry(2).isPicture);

  WriteSized(drive, "B.SCR", 6144);
  std::filesystem::create_directories(drive.root / "NEWDIR");
  RefreshEntry("B.SCR", panel);
  RefreshEntry("NEWDIR", panel);
  // No such file is on the drive and no entry has the name, so the call must change nothing.
  RefreshEntry("NOSUCH.SCR", panel);
  EXPECT_EQ(ListedNames(panel), (Names{"A.SCR", "C.BMP", "B.SCR", "NEWDIR"}));
  EXPECT_EQ(panel.fileCount, 3);
  EXPECT_EQ(panel.dirCount, 1);
  EXPECT_TRUE(panel.Entry(3).isPicture);
  EXPECT_TRUE(panel.Entry(4).isDirectory);
  // Until this sort NEWDIR stands behind the files, because RefreshEntry appends at the end.
  // Sorting puts it first and moves A.SCR from entry 1 to entry 2.
  SortPanel(panel);
  EXPECT_EQ(ListedNames(panel), (Names{"NEWDIR", "A.SCR", "B.SCR", "C.BMP"}));
  EXPECT_TRUE(panel.Entry(2).selected);  // the sort moves whole entries
}

TEST_F(PanelModel, RefreshEntryListsAnItemThatChangedKindAsWhatItIsNow) {
  WriteSized(drive, "A.SCR", 6912);
  WriteSized(drive, "X", 10);
  ReadFolder(panel, "C:\\");
  panel.Entry(2).selected = 1;  // X
  panel.selectedCount = 1;
  // Behind the program's back the file goes and a directory takes its name.
  std::filesystem::remove(drive.root / "X");
  std::filesystem::create_directories(drive.root / "X");
  RefreshEntry("X", panel);
  // Sorting first lets the checks name fixed positions wherever RefreshEntry put the directory.
  SortPanel(panel);
  EXPECT_EQ(ListedNames(panel), (Names{"X", "A.SCR"}));
  EXPECT_TRUE(panel.Entry(1).isDirectory);
  EXPECT_FALSE(panel.Entry(1).selected);  // only files are selected
  // The selection must leave the counter along with the file, or the count would include an entry
  // that no longer exists.
  EXPECT_EQ(panel.selectedCount, 0);
  EXPECT_EQ(panel.dirCount, 1);
  EXPECT_EQ(panel.fileCount, 1);
}

TEST_F(PanelModel, RefreshEntryOfTwoPanelsUpdatesEachAsItsOwnCallWould) {
  WriteSized(drive, "A.SCR", 6912);
  ReadFolder(panel, "C:\\");
  Panel other;  // full, with A.SCR last: no room for a new entry
  // One directory and 2499 files fill all 2500 places. Renaming the last one to A.SCR leaves the
  // list unsorted, so the lookup cannot rely on order.
  FillPanel(other, 1, kPanelCapacity - 1);
  other.Entry(kPanelCapacity).name.Assign("A.SCR");
  other.Entry(kPanelCapacity).isPicture = 1;
  WriteSized(drive, "A.SCR", 100);
  WriteSized(drive, "pic.scrx", 6144);
  RefreshEntry("A.SCR", panel, &other);
  RefreshEntry("pic.scrx", panel, &other);  // reached by its host name, listed by its alias
  RefreshEntry("NOSUCH.SCR", panel, &other);
  EXPECT_EQ(ListedNames(panel), (Names{"A.SCR", "PIC~1.SCR"}));
  EXPECT_FALSE(panel.Entry(1).isPicture);
  EXPECT_TRUE(panel.Entry(2).isPicture);
  EXPECT_EQ(other.count, kPanelCapacity);
  // Updating an existing entry needs no free place, so the full panel still loses the flag for the
  // new size of 100, while the new picture is added only to the other panel.
  EXPECT_FALSE(other.Entry(kPanelCapacity).isPicture);
  EXPECT_EQ(FindEntry(other, "PIC~1.SCR", 1, other.count), 0);
  // This panel is local, so the fixture's TearDown does not release it.
  FreePanel(other);
}

// Both ends of the range are inclusive: P0500.SCR at entry 4 is found in 1..4 but not in 1..3.
// P0500.BM must pass over P0500.BMP at entry 1 and match entry 2. Letter case counts here, whereas
// RefreshEntry finds C.BMP when given c.bmp.
TEST(FindEntry, MatchesWholeNamesOnlyWithinTheRange) {
  Panel panel;
  FillPanel(panel, 0, 4, false);
  const std::array<const char*, 4> names = {"P0500.BMP", "P0500.BM", "ABCDEFGH.XYZ", "P0500.SCR"};
  for (uint16_t i = 0; i < names.size(); ++i)
    panel.Entry(static_cast<uint16_t>(i + 1)).name.Assign(names[i]);
  struct Case {
    std::string_view name;
    uint16_t first, last, found;
  };
  const Case cases[] = {
      {"P0500.BMP", 1, 4, 1},     {"P0500.BM", 1, 4, 2},
      {"P0500.SCR", 1, 4, 4},     {"P0500.SCR", 1, 3, 0},
      {"P0500.BMP", 2, 4, 0},     {"p0500.bmp", 1, 4, 0},
      {"P0500.BMPX", 1, 4, 0},    {"ABCDEFGH.XYZ", 1, 4, 3},
      {"ABCDEFGH.XYZW", 1, 4, 0},  // longer than any entry name
      {"Q0500.BMP", 1, 4, 0},     {"", 1, 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindEntry(panel, c.name, c.first, c.last), c.found) << c.name << " " << c.first;
  FreePanel(panel);
}

TEST_F(PanelModel, RefreshEntryAddsNothingToAFullList) {
  // The list is filled in memory to its capacity, so appending would need a place past the end of
  // the entry array.
  FillPanel(panel, 1, kPanelCapacity - 1);
  WriteSized(drive, "NEW.SCR", 6912);
  RefreshEntry("NEW.SCR", panel);
  EXPECT_EQ(panel.count, kPanelCapacity);
  EXPECT_EQ(FindEntry(panel, "NEW.SCR", 1, panel.count), 0);
}

TEST(RemoveMarked, DropsMarkedFilesKeepingOrderOrCutsBackToTheDirectories) {
  Panel panel;
  FillPanel(panel, 2, 5);  // .., DIR1001, F1000..F1004
  panel.cursor = panel.topIndex = 4;
  // Marks F1000, F1002 and F1004, so the survivors have to close up over gaps at the start, in the
  // middle and at the end.
  for (uint16_t n : {3, 5, 7}) panel.Entry(n).marked = 1;
  panel.Entry(2).marked = 1;  // a directory is never removed
  // Counts the three marked files only; the mark on the directory is left out.
  panel.markedCount = 3;
  RemoveMarkedEntries(panel);
  EXPECT_EQ(ListedNames(panel), (Names{"..", "DIR1001", "F1001.SCR", "F1003.SCR"}));
  EXPECT_EQ(panel.fileCount, 2);
  EXPECT_EQ(panel.markedCount, 0);
  EXPECT_EQ(panel.cursor, 4);  // the caller places it

  // Entries 3 and 4 are now F1001 and F1003, the only files left, so this call removes every file.
  // Only the two directories remain, and the cursor, still at 4, has to return to 1.
  for (uint16_t n : {3, 4}) panel.Entry(n).marked = 1;
  panel.markedCount = 2;
  RemoveMarkedEntries(panel);
  EXPECT_EQ(ListedNames(panel), (Names{"..", "DIR1001"}));
  EXPECT_EQ(panel.fileCount, 0);
  EXPECT_EQ(panel.cursor, 1);
  EXPECT_EQ(panel.topIndex, 1);
}

}  // namespace
