// F5 and F6 on real folders: what is copied or moved, the questions asked,
// the panels afterwards, and the stops that leave every file as it was.
#include "fileops/copy_move.h"

#include <fstream>
#include <string>
#include <vector>

#include "fileops/copy_file.h"
#include "fileops/dialog_steps.h"
#include "fileops/fileops_fixture.h"
#include "fileops/progress.h"
#include "panels/view_state.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/dos_unprivileged.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/timer.h"
#include "support/sha256.h"

namespace {

class CopyMove : public PanelsTest {
 protected:
  // Source files A.BIN (0 bytes), B.SCR (6912), C.BIN (65535), D.BIN (70000)
  // on C:, and the folder digests before the command.
  void MakeSources() {
    Make(c_ / "A.BIN", 0, 1);
    Make(c_ / "B.SCR", 6912, 2);
    Make(c_ / "C.BIN", kCopyBlockBytes, 3);
    Make(c_ / "D.BIN", 70000, 4);
  }
  std::string DigestOf(const fs::path& path) { return Sha256OfFile(path); }
};

TEST_F(CopyMove, CopiesTheSelectionAndListsItInTheOtherPanel) {
  MakeSources();
  Make(d_ / "ZZZ.TXT", 5, 9);
  ReadBoth();
  Select(Left(), {"A.BIN", "B.SCR", "C.BIN", "D.BIN"});
  PutCursorOn(Left(), "C.BIN");
  PutCursorOn(Right(), "ZZZ.TXT");
  const Digests before = DigestsOf(c_);
  DrawPattern();
  const std::vector<uint8_t> screen = ScreenCopy();
  WaitScript script(Choose(kYes));
  CopySelected(Left(), false);
  EXPECT_EQ(script.Taken(), 1u);  // one question, no overwrite prompt
  EXPECT_EQ(DigestsOf(c_), before);
  Digests copied = DigestsOf(d_);
  copied.erase("ZZZ.TXT");
  EXPECT_EQ(copied, before);
  EXPECT_EQ(TemporaryFiles(), 0u);
  EXPECT_EQ(Left().selectedCount, 0);
  EXPECT_EQ(Listed(Left()), (std::vector<std::string>{"A.BIN", "B.SCR", "C.BIN", "D.BIN"}));
  EXPECT_EQ(EntryName(Left(), Left().cursor), "C.BIN");
  EXPECT_EQ(Listed(Right()),
            (std::vector<std::string>{"A.BIN", "B.SCR", "C.BIN", "D.BIN", "ZZZ.TXT"}));
  EXPECT_EQ(EntryName(Right(), Right().cursor), "ZZZ.TXT");
  EXPECT_TRUE(EntryIsPicture(Right(), 2));
  ExpectConsistent(Left());
  ExpectConsistent(Right());
  // The progress window's area is the screen as it was.
  const std::vector<uint8_t> after = ScreenCopy();
  const int width = GetMaxX() + 1;
  for (int y = kProgressTop; y <= kProgressBottom; ++y)
    for (int x = Progress().windowLeft; x <= Progress().windowLeft + Progress().windowWidth; ++x)
      ASSERT_EQ(after[y * width + x], screen[y * width + x]) << x << "," << y;
}

TEST_F(CopyMove, MoveErasesSourcesOnlyAfterTheirCopies) {
  MakeSources();
  Make(c_ / "KEEP.BIN", 10, 5);
  ReadBoth();
  Select(Left(), {"A.BIN", "C.BIN", "D.BIN"});
  PutCursorOn(Left(), "KEEP.BIN");
  const std::string c = DigestOf(c_ / "C.BIN"), d = DigestOf(c_ / "D.BIN");
  WaitScript script(Choose(kYes));
  CopySelected(Left(), true);
  EXPECT_EQ(Listed(Left()), (std::vector<std::string>{"B.SCR", "KEEP.BIN"}));
  EXPECT_EQ(EntryName(Left(), Left().cursor), "KEEP.BIN");
  EXPECT_FALSE(fs::exists(c_ / "C.BIN"));
  EXPECT_EQ(DigestOf(d_ / "C.BIN"), c);
  EXPECT_EQ(DigestOf(d_ / "D.BIN"), d);
  EXPECT_EQ(Read(d_ / "A.BIN"), "");
  EXPECT_EQ(Listed(Right()), (std::vector<std::string>{"A.BIN", "C.BIN", "D.BIN"}));
  ExpectConsistent(Left());
  ExpectConsistent(Right());
}

TEST_F(CopyMove, CursorOnAMovedFileGoesToTheFirstEntry) {
  MakeSources();
  ReadBoth();
  Select(Left(), {"D.BIN"});
  PutCursorOn(Left(), "D.BIN");
  WaitScript script(Choose(kYes));
  CopySelected(Left(), true);
  EXPECT_EQ(Left().cursor, 1);
  EXPECT_EQ(Left().topIndex, 1);
}

// Nothing happens, and nothing is asked, in each of these cases.
TEST_F(CopyMove, DoesNothingWithoutSelectionInOneFolderOrWithTheOtherPanelCovered) {
  MakeSources();
  fs::create_directories(c_ / "SUB");
  ReadBoth();
  const Digests before = DigestsOf(base_);
  struct Case {
    const char* what;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"no selection, cursor on a file", [&] { PutCursorOn(Left(), "B.SCR"); }},
      {"both panels on one folder",
       [&] {
         Show(Right(), "C:\\");
         Select(Left(), {"B.SCR"});
       }},
      {"x2 preview at 640x480",
       [&] {
         Select(Left(), {"B.SCR"});
         View().screenSize = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(Right(), "D:\\");
    ReadBoth();
    View().screenSize = 0;
    c.prepare();
    const std::vector<std::string> selected = Selected(Left());
    for (bool move : {false, true}) {
      WaitScript script({{nullptr, kEnter}});
      CopySelected(Left(), move);
      EXPECT_EQ(script.Taken(), 0u);
      EXPECT_EQ(DigestsOf(base_), before);
      EXPECT_EQ(Selected(Left()), selected);
    }
  }
}

TEST_F(CopyMove, NoOrEscAtTheQuestionChangesNothing) {
  MakeSources();
  ReadBoth();
  const Digests before = DigestsOf(base_);
  for (const std::vector<WaitStep>& answer : {Choose(2), std::vector<WaitStep>{{nullptr, kEsc}}}) {
    Select(Left(), {"B.SCR", "D.BIN"});
    WaitScript script(answer);
    CopySelected(Left(), true);
    EXPECT_EQ(script.Taken(), answer.size());
    EXPECT_EQ(DigestsOf(base_), before);
    EXPECT_EQ(Selected(Left()), (std::vector<std::string>{"B.SCR", "D.BIN"}));
  }
}

// Four selected files; the targets of A, B and D exist, C's does not. Each row
// gives the answers to the overwrite prompts and what comes of each file.
TEST_F(CopyMove, OverwritePromptAnswersAcrossABatch) {
  struct Case {
    const char* what;
    std::vector<Button> answers;  // one per prompt shown
    std::string written;          // files whose target now holds the source
    std::string stillSelected;
  };
  const Case cases[] = {
      {"Yes to each", {kYes, kYes, kYes}, "ABCD", ""},
      {"Yes, all at the first", {kYesAll}, "ABCD", ""},
      {"Skip all at the first", {kSkipAll}, "C", "ABD"},
      {"Skip asks again", {kSkip, kYes, kSkip}, "BC", "AD"},
      {"Cancel at the first", {kCancel}, "", "ABCD"},
      {"Cancel at the second", {kYes, kCancel}, "A", "BCD"},
      {"Esc at the third", {kSkip, kYes, Button(0)}, "BC", "AD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(c_);
    fs::remove_all(d_);
    MakeSources();
    for (const char* name : {"A.BIN", "B.SCR", "D.BIN"}) Make(d_ / name, 3, 77);
    ReadBoth();
    Select(Left(), {"A.BIN", "B.SCR", "C.BIN", "D.BIN"});
    const Digests sources = DigestsOf(c_), targets = DigestsOf(d_);
    std::vector<WaitStep> steps = Choose(kYes);
    for (Button b : c.answers)
      steps = Then(steps, b == 0 ? std::vector<WaitStep>{{nullptr, kEsc}} : Choose(b));
    WaitScript script(steps);
    CopySelected(Left(), false);
    EXPECT_EQ(script.Taken(), steps.size());
    EXPECT_EQ(DigestsOf(c_), sources);
    for (const auto& [name, digest] : sources) {
      const bool written = c.written.find(name[0]) != std::string::npos;
      const std::string expected = written               ? digest
                                   : targets.count(name) ? targets.at(name)
                                                         : "missing";
      EXPECT_EQ(DigestOf(d_ / name), expected) << name;
    }
    std::string selected;
    for (const std::string& name : Selected(Left())) selected += name[0];
    EXPECT_EQ(selected, c.stillSelected);
    EXPECT_EQ(TemporaryFiles(), 0u);
    ExpectConsistent(Left());
    ExpectConsistent(Right());
  }
}

TEST_F(CopyMove, ThePromptNamesTheWholeTarget) {
  MakeSources();
  Make(d_ / "B.SCR", 3, 77);
  ReadBoth();
  Select(Left(), {"B.SCR"});
  const std::string message = "File D:\\B.SCR already exists. Overwrite?";
  WaitScript script(Then(
      Choose(kYes), Choose(kSkip, [&] {
        const int y = (GetMaxY() - 66) / 2;
        ExpectText(GetMaxX() / 2 - 4 * static_cast<int>(message.size()), y + 19, message, 15, 4);
        // The progress window stands above, titled, its bar
        // still empty and the file's name on it.
        const ProgressWindow& p = Progress();
        ExpectText(p.windowLeft + 5, kProgressTop + 4, "Move", 15, 0);
        EXPECT_EQ(GetPixel(p.barLeft + 1, kBarBottom), kBarColour);
        EXPECT_EQ(GetPixel(p.barLeft + p.barWidth, kBarTop), kBarColour);
        ExpectText(GetMaxX() / 2 - 20, kProgressTextY, "B.SCR", kProgressTextColour, kBarColour);
      })));
  CopySelected(Left(), true);
  EXPECT_EQ(script.Taken(), script.Size());
  EXPECT_TRUE(fs::exists(c_ / "B.SCR"));  // skipped: a move leaves the source
  EXPECT_EQ(Selected(Left()), (std::vector<std::string>{"B.SCR"}));
}

// A target the user may write but not read is still there: the question
// comes, and Skip leaves it as it was.
TEST_F(CopyMove, ATargetThatCannotBeReadIsAskedAbout) {
  MakeSources();
  Make(d_ / "B.SCR", 3, 77);
  const std::string before = DigestOf(d_ / "B.SCR");
  fs::permissions(d_ / "B.SCR", fs::perms::owner_write, fs::perm_options::replace);
  dos_test::RunUnprivileged(base_, [&] {
    ReadBoth();
    Select(Left(), {"B.SCR"});
    WaitScript script(Then(Choose(kYes), Choose(kSkip)));
    CopySelected(Left(), false);
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(Selected(Left()), (std::vector<std::string>{"B.SCR"}));
  });
  fs::permissions(d_ / "B.SCR", fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(DigestOf(d_ / "B.SCR"), before);
}

// Writes `size` bytes of `seed` content at `path`.
void MakeAt(const fs::path& path, size_t size, unsigned seed) {
  std::ofstream out(path, std::ios::binary);
  out << Content(size, seed);
}

// A failed copy shows "I/O Error" and stops: files before it are done, it and
// those after stay selected, and every file not yet done is as it was.
TEST_F(CopyMove, AFailedCopyStopsTheBatchWithIOError) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& sources)> breakIt;  // at the prompt for C
  };
  const Case cases[] = {
      {"short write", [](const fs::path&) { DosInjectWriteFailure(1000); }},
      {"read error", [](const fs::path&) { DosInjectReadFailure(100); }},
      {"failing rename", [](const fs::path&) { DosInjectRenameFailure(true); }},
      {"source removed behind the program's back",
       [](const fs::path& sources) { fs::remove(sources / "C.BIN"); }},
      {"source replaced by a file of another name",
       [](const fs::path& sources) {
         fs::remove(sources / "C.BIN");
         MakeAt(sources / "c.bin", 100, 50);
       }},
  };
  for (bool move : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (move ? " (move)" : " (copy)"));
      fs::remove_all(c_);
      fs::remove_all(d_);
      MakeSources();
      Make(d_ / "C.BIN", 3, 77);
      ReadBoth();
      Select(Left(), {"B.SCR", "C.BIN", "D.BIN"});
      const std::string b = DigestOf(c_ / "B.SCR");
      Digests before;
      const std::vector<WaitStep> atPrompt = Choose(kYes, [&] {
        c.breakIt(c_);
        before = DigestsOf(base_);
      });
      WaitScript script(
          Then(Then(Choose(kYes), atPrompt), {{[] { ExpectErrorBox("I/O Error"); }, kEnter}}));
      CopySelected(Left(), move);
      DosInjectWriteFailure(-1);
      DosInjectReadFailure(-1);
      DosInjectRenameFailure(false);
      EXPECT_EQ(script.Taken(), script.Size());
      EXPECT_EQ(DigestOf(d_ / "B.SCR"), b);
      EXPECT_EQ(fs::exists(c_ / "B.SCR"), !move);
      EXPECT_EQ(DigestsOf(base_), before);
      EXPECT_EQ(Selected(Left()), (std::vector<std::string>{"C.BIN", "D.BIN"}));
      EXPECT_FALSE(fs::exists(d_ / "D.BIN"));
      EXPECT_EQ(TemporaryFiles(), 0u);
      ExpectConsistent(Left());
    }
  }
}

// Two drives on one folder, and a link to it: the target is the source under
// another name. "I/O Error", no question, and a move erases nothing.
TEST_F(CopyMove, SameFileTargetIsRefusedAndTheSourceKept) {
  MakeSources();
  fs::create_directory_symlink(c_, d_ / "ALIAS");
  DosSetDrives({{'C', c_}, {'D', d_}, {'E', c_}}, 'C');
  for (const char* other : {"E:\\", "D:\\ALIAS"}) {
    for (bool move : {false, true}) {
      SCOPED_TRACE(std::string(other) + (move ? " move" : " copy"));
      Show(Right(), other);
      ReadBoth();
      Select(Left(), {"B.SCR", "D.BIN"});
      const Digests before = DigestsOf(c_);
      WaitScript script(Then(Choose(kYes), {ErrorBoxStep("I/O Error")}));
      CopySelected(Left(), move);
      EXPECT_EQ(script.Taken(), script.Size());
      EXPECT_EQ(DigestsOf(c_), before);
      EXPECT_EQ(Selected(Left()), (std::vector<std::string>{"B.SCR", "D.BIN"}));
      EXPECT_EQ(TemporaryFiles(), 0u);
    }
  }
}

TEST_F(CopyMove, ReadOnlyTargetsAreOverwrittenAndReadOnlySourcesMoved) {
  MakeSources();
  Make(d_ / "B.SCR", 3, 77);
  fs::permissions(c_ / "D.BIN", fs::perms::owner_write, fs::perm_options::remove);
  fs::permissions(d_ / "B.SCR", fs::perms::owner_write, fs::perm_options::remove);
  const std::string b = DigestOf(c_ / "B.SCR"), d = DigestOf(c_ / "D.BIN");
  dos_test::RunUnprivileged(base_, [&] {
    ReadBoth();
    Select(Left(), {"B.SCR", "D.BIN"});
    WaitScript script(Then(Choose(kYes), Choose(kYes)));
    CopySelected(Left(), true);
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(DigestOf(d_ / "B.SCR"), b);
    EXPECT_EQ(DigestOf(d_ / "D.BIN"), d);
    EXPECT_FALSE(fs::exists(c_ / "B.SCR"));
    EXPECT_FALSE(fs::exists(c_ / "D.BIN"));
    EXPECT_EQ(Listed(Left()), (std::vector<std::string>{"A.BIN", "C.BIN"}));
  });
}

// The source folder is read-only: the copy succeeds, its erase does not.
TEST_F(CopyMove, AFailedEraseKeepsBothAndStops) {
  MakeSources();
  const Digests sources = DigestsOf(c_);
  fs::permissions(c_, fs::perms::owner_write, fs::perm_options::remove);
  dos_test::RunUnprivileged(base_, [&] {
    ReadBoth();
    Select(Left(), {"B.SCR", "D.BIN"});
    WaitScript script(
        Then(Choose(kYes), {{[] { ExpectErrorBox("Error deleting file"); }, kEnter}}));
    CopySelected(Left(), true);
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(DigestsOf(c_), sources);
    EXPECT_EQ(DigestOf(d_ / "B.SCR"), sources.at("B.SCR"));
    EXPECT_FALSE(fs::exists(d_ / "D.BIN"));
    EXPECT_EQ(Selected(Left()), (std::vector<std::string>{"B.SCR", "D.BIN"}));
    EXPECT_EQ(Listed(Right()), (std::vector<std::string>{"B.SCR"}));
    ExpectConsistent(Left());
  });
}

// A source another program saves anew while the move copies it (renamed
// over it, or written again in place) is not erased: the move copied what
// was there before, and the new file stays where it was.
TEST_F(CopyMove, ASourceSavedAnewDuringItsMoveIsKept) {
  const struct {
    const char* what;
    bool inPlace;
  } cases[] = {{"renamed over it", false}, {"written again in place", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(c_);
    fs::remove_all(d_);
    fs::create_directories(d_);
    const std::string old = Content(70000, 4), saved = Content(5000, 5);
    Make(c_ / "D.BIN", 70000, 4);
    ReadBoth();
    Select(Left(), {"D.BIN"});
    bool replaced = false;
    HeadlessAdvanceMs(100);
    HeadlessSetPresentHook([&] {
      HeadlessAdvanceMs(100);
      // Once the bar shows the first block copied.
      const ProgressWindow& p = Progress();
      if (replaced || GetPixel(p.barLeft, kBarBottom) != kBarDoneColour) return;
      replaced = true;
      const fs::path written = c.inPlace ? c_ / "D.BIN" : base_ / "saved";
      std::ofstream(written, std::ios::binary | std::ios::trunc) << saved;
      if (!c.inPlace) fs::rename(written, c_ / "D.BIN");
    });
    WaitScript script(
        Then(Choose(kYes), {{[] { ExpectErrorBox("Error deleting file"); }, kEnter}}));
    CopySelected(Left(), true);
    HeadlessSetPresentHook(nullptr);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(script.Taken(), script.Size());
    ASSERT_TRUE(fs::exists(c_ / "D.BIN"));
    EXPECT_TRUE(Read(c_ / "D.BIN") == saved);
    EXPECT_TRUE(Read(d_ / "D.BIN") == old);
    EXPECT_EQ(Selected(Left()), (std::vector<std::string>{"D.BIN"}));
    EXPECT_EQ(TemporaryFiles(), 0u);
    ExpectConsistent(Left());
  }
}

// A close from outside right after the answer to C's prompt: C is written
// whole, and the rest of the batch is cancelled and stays selected.
TEST_F(CopyMove, ACloseFinishesTheFileInHandAndCancelsTheRest) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    HeadlessReset();
    fs::remove_all(c_);
    fs::remove_all(d_);
    MakeSources();
    Make(d_ / "C.BIN", 3, 77);
    ReadBoth();
    Select(Left(), {"A.BIN", "C.BIN", "D.BIN"});
    const Digests sources = DigestsOf(c_);
    WaitScript script(Then(Choose(kYes), Choose(kYes, CloseAtNextPoll)));
    CopySelected(Left(), move);
    EXPECT_TRUE(CloseRequested());
    EXPECT_EQ(DigestOf(d_ / "A.BIN"), sources.at("A.BIN"));
    EXPECT_EQ(DigestOf(d_ / "C.BIN"), sources.at("C.BIN"));
    EXPECT_FALSE(fs::exists(d_ / "D.BIN"));
    EXPECT_EQ(fs::exists(c_ / "C.BIN"), !move);
    EXPECT_EQ(DigestOf(c_ / "D.BIN"), sources.at("D.BIN"));
    EXPECT_EQ(Selected(Left()), (std::vector<std::string>{"D.BIN"}));
    EXPECT_EQ(TemporaryFiles(), 0u);
  }
}

}  // namespace
