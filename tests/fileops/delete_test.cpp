// F8/Del on real folders: erasing the selected files, removing the directory
// under the cursor, both panels on one folder, and failures that keep files.
#include "fileops/delete.h"

#include <string>
#include <vector>

#include "fileops/dialog_steps.h"
#include "fileops/fileops_fixture.h"
#include "platform/dos.h"
#include "platform/dos_unprivileged.h"
#include "support/sha256.h"

namespace {

using Names = std::vector<std::string>;

class Delete : public PanelsTest {
 protected:
  // C:\ holds the folders EMPTY and FULL (with one file) and five files.
  void MakeFolder() {
    fs::create_directories(c_ / "EMPTY");
    Make(c_ / "FULL" / "IN.BIN", 4);
    for (const char* name : {"A.BIN", "B.SCR", "C.BIN", "D.BIN", "E.BIN"}) Make(c_ / name, 100);
    ReadBoth();
  }
};

TEST_F(Delete, ErasesTheSelectedFilesAfterOneQuestion) {
  MakeFolder();
  Select(Left(), {"B.SCR", "D.BIN"});
  PutCursorOn(Left(), "E.BIN");
  WaitScript script(Choose(kYes));
  DeleteSelected(Left());
  EXPECT_EQ(script.Taken(), 1u);
  EXPECT_EQ(Listed(Left()), (Names{"EMPTY", "FULL", "A.BIN", "C.BIN", "E.BIN"}));
  EXPECT_EQ(EntryName(Left(), Left().cursor), "E.BIN");
  EXPECT_FALSE(fs::exists(c_ / "B.SCR"));
  EXPECT_FALSE(fs::exists(c_ / "D.BIN"));
  EXPECT_TRUE(fs::exists(c_ / "FULL" / "IN.BIN"));
  EXPECT_EQ(Left().selectedCount, 0);
  ExpectConsistent(Left());
}

// Where the cursor goes when its own file is deleted.
TEST_F(Delete, CursorAfterItsFileWasDeleted) {
  struct Case {
    const char* what;
    Names selected;
    std::string cursorOn;
    std::string cursorAfter;
  };
  const Case cases[] = {
      {"its file deleted: entry 1", {"B.SCR"}, "B.SCR", "EMPTY"},
      {"the old number is the new last entry", {"D.BIN"}, "D.BIN", "E.BIN"},
      {"the last entry deleted: entry 1", {"E.BIN"}, "E.BIN", "EMPTY"},
      {"another file deleted: it follows its file", {"A.BIN"}, "C.BIN", "C.BIN"},
      {"the cursor before the selection stays on its file", {"C.BIN", "E.BIN"}, "A.BIN", "A.BIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(c_);
    fs::create_directories(c_);
    MakeFolder();
    Select(Left(), c.selected);
    PutCursorOn(Left(), c.cursorOn);
    WaitScript script(Choose(kYes));
    DeleteSelected(Left());
    EXPECT_EQ(EntryName(Left(), Left().cursor), c.cursorAfter);
    ExpectConsistent(Left());
  }
}

TEST_F(Delete, NoEscOrNothingToDeleteChangesNothing) {
  MakeFolder();
  const Digests before = DigestsOf(base_);
  struct Case {
    const char* what;
    Names selected;
    std::string cursorOn;
    std::vector<WaitStep> answers;
    size_t asked;
  };
  const Case cases[] = {
      {"No", {"A.BIN"}, "A.BIN", Choose(2), 2},
      {"Esc", {"A.BIN"}, "A.BIN", {{nullptr, kEsc}}, 1},
      {"a file under the cursor, nothing selected", {}, "A.BIN", Choose(kYes), 0},
      {"No to removing a directory", {}, "EMPTY", Choose(2), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadBoth();
    Select(Left(), c.selected);
    PutCursorOn(Left(), c.cursorOn);
    WaitScript script(c.answers);
    DeleteSelected(Left());
    EXPECT_EQ(script.Taken(), c.asked);
    EXPECT_EQ(DigestsOf(base_), before);
    EXPECT_TRUE(fs::exists(c_ / "EMPTY"));
    EXPECT_EQ(Selected(Left()), c.selected);
  }
  // On ".." in a sub-folder nothing is asked either.
  Show(Left(), "C:\\FULL");
  WaitScript script(Choose(kYes));
  DeleteSelected(Left());
  EXPECT_EQ(script.Taken(), 0u);
}

TEST_F(Delete, RemovesTheEmptyDirectoryUnderTheCursor) {
  MakeFolder();
  fs::create_directories(c_ / "FULL" / "SUB");
  // In a sub-folder the cursor goes to the entry above; at a root where the
  // directory was entry 1 it stays on entry 1.
  Show(Left(), "C:\\FULL");
  PutCursorOn(Left(), "SUB");
  WaitScript inSub(Choose(kYes));
  DeleteSelected(Left());
  EXPECT_FALSE(fs::exists(c_ / "FULL" / "SUB"));
  EXPECT_EQ(Listed(Left()), (Names{"..", "IN.BIN"}));
  EXPECT_EQ(Left().cursor, 1);

  Show(Left(), "C:\\");
  PutCursorOn(Left(), "EMPTY");
  WaitScript atRoot(Choose(kYes));
  DeleteSelected(Left());
  EXPECT_FALSE(fs::exists(c_ / "EMPTY"));
  EXPECT_EQ(Left().cursor, 1);
  EXPECT_EQ(EntryName(Left(), 1), "FULL");
  ExpectConsistent(Left());
}

TEST_F(Delete, ADirectoryThatCannotBeRemovedIsReported) {
  MakeFolder();
  const Digests before = DigestsOf(base_);
  PutCursorOn(Left(), "FULL");
  const Names listed = Listed(Left());
  WaitScript script(Then(Choose(kYes), {ErrorBoxStep("Can't remove directory. Maybe not empty.")}));
  DeleteSelected(Left());
  EXPECT_EQ(script.Taken(), script.Size());
  EXPECT_EQ(Listed(Left()), listed);
  EXPECT_EQ(DigestsOf(base_), before);
}

// The other panel shows the same folder but was read before C.BIN and A.BIN
// appeared, so its entry numbers differ: its entries are found by name.
TEST_F(Delete, BothPanelsOnOneFolderLoseTheDeletedFiles) {
  for (const char* name : {"B.SCR", "D.BIN", "E.BIN"}) Make(c_ / name, 100);
  Show(Right(), "C:\\");
  Make(c_ / "A.BIN", 100);
  Make(c_ / "C.BIN", 100);
  Show(Left(), "C:\\");
  Select(Right(), {"B.SCR", "E.BIN"});
  PutCursorOn(Right(), "E.BIN");
  Select(Left(), {"B.SCR", "C.BIN"});
  PutCursorOn(Left(), "D.BIN");
  WaitScript script(Choose(kYes));
  DeleteSelected(Left());
  EXPECT_EQ(Listed(Left()), (Names{"A.BIN", "D.BIN", "E.BIN"}));
  EXPECT_EQ(Listed(Right()), (Names{"D.BIN", "E.BIN"}));
  EXPECT_EQ(Selected(Right()), (Names{"E.BIN"}));
  EXPECT_EQ(EntryName(Right(), Right().cursor), "E.BIN");
  EXPECT_EQ(EntryName(Left(), Left().cursor), "D.BIN");
  ExpectConsistent(Left());
  ExpectConsistent(Right());
}

// Files that cannot be erased: one box each, the others still go.
TEST_F(Delete, FilesThatCannotBeErasedStaySelected) {
  MakeFolder();
  // B.SCR is replaced behind the program's back by a file of another name.
  Select(Left(), {"A.BIN", "B.SCR", "C.BIN"});
  fs::remove(c_ / "B.SCR");
  Make(c_ / "b.scr", 50, 9);
  const std::string replaced = Sha256OfFile(c_ / "b.scr");
  WaitScript script(Then(Choose(kYes), {ErrorBoxStep("Error deleting file")}));
  DeleteSelected(Left());
  EXPECT_EQ(script.Taken(), script.Size());
  EXPECT_EQ(Sha256OfFile(c_ / "b.scr"), replaced);
  EXPECT_FALSE(fs::exists(c_ / "A.BIN"));
  EXPECT_FALSE(fs::exists(c_ / "C.BIN"));
  EXPECT_EQ(Selected(Left()), (Names{"B.SCR"}));
  ExpectConsistent(Left());
}

TEST_F(Delete, AReadOnlyFolderGivesOneBoxPerFile) {
  MakeFolder();
  const Digests before = DigestsOf(base_);
  fs::permissions(c_, fs::perms::owner_write, fs::perm_options::remove);
  dos_test::RunUnprivileged(base_, [&] {
    ReadBoth();
    Select(Left(), {"A.BIN", "C.BIN"});
    WaitScript script(Then(
        Choose(kYes), {ErrorBoxStep("Error deleting file"), ErrorBoxStep("Error deleting file")}));
    DeleteSelected(Left());
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(DigestsOf(base_), before);
    EXPECT_EQ(Selected(Left()), (Names{"A.BIN", "C.BIN"}));
  });
}

TEST_F(Delete, ReadOnlyFilesAreErased) {
  MakeFolder();
  fs::permissions(c_ / "B.SCR", fs::perms::owner_write, fs::perm_options::remove);
  dos_test::RunUnprivileged(base_, [&] {
    ReadBoth();
    Select(Left(), {"B.SCR"});
    WaitScript script(Choose(kYes));
    DeleteSelected(Left());
    EXPECT_FALSE(fs::exists(c_ / "B.SCR"));
  });
}

// A close from outside at the first error box: the files after it stay.
TEST_F(Delete, ACloseCancelsTheFilesNotYetErased) {
  MakeFolder();
  Select(Left(), {"A.BIN", "B.SCR", "C.BIN"});
  fs::remove(c_ / "A.BIN");
  WaitScript script(Then(Choose(kYes), {{CloseAtNextPoll, kEnter}}));
  DeleteSelected(Left());
  EXPECT_TRUE(CloseRequested());
  EXPECT_TRUE(fs::exists(c_ / "B.SCR"));
  EXPECT_TRUE(fs::exists(c_ / "C.BIN"));
  EXPECT_EQ(Selected(Left()), (Names{"A.BIN", "B.SCR", "C.BIN"}));
}

}  // namespace
