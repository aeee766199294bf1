// F5, F6, F7, Del and F8 pressed in the running file manager on real folders.
#include <string>
#include <vector>

#include "fileops/dialog_steps.h"
#include "fileops/fileops_fixture.h"
#include "panels/panel.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "support/screen_text.h"
#include "support/script.h"
#include "support/sha256.h"

namespace {

using Names = std::vector<std::string>;

class FileManagerKeys : public FileOpsTest {
 protected:
  void SetUp() override {
    FileOpsTest::SetUp();
    CloseGraph();  // the program opens its own screen
  }
};

// The question box at 640x480 shows `text`, read back from the screen.
void ExpectQuestion(const std::string& text) {
  const int length = static_cast<int>(text.size());
  EXPECT_EQ(ScreenText(319 - 4 * length, (479 - 66) / 2 + 19, length, 15), text);
}

TEST_F(FileManagerKeys, EveryFileKeyWorksFromTheMainLoop) {
  Make(c_ / "A.BIN", 300, 1);
  Make(c_ / "B.SCR", 6912, 2);
  Make(d_ / "B.SCR", 10, 3);
  const std::string a = Sha256OfFile(c_ / "A.BIN"), b = Sha256OfFile(c_ / "B.SCR");
  ASSERT_EQ(DosChDir("C:\\"), kDosOk);
  const std::string ins(kPressIns);
  const std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressAltF2)},  // the right panel onto D:
      {nullptr, "d"},
      {nullptr, ins},  // A.BIN, then B.SCR selected
      {nullptr, ins},
      {nullptr, std::string(kPressF5)},
      {[] { ExpectQuestion("Copy 2 selected file(s)?"); }, kEnter},
      {[] { ExpectQuestion("File D:\\B.SCR already exists. Overwrite?"); },
       kRight},  // " Yes, all "
      {nullptr, kEnter},
      {[&] {
         EXPECT_EQ(Sha256OfFile(d_ / "A.BIN"), a);
         EXPECT_EQ(Sha256OfFile(d_ / "B.SCR"), b);
         EXPECT_EQ(Panels()[0].selectedCount, 0);
       },
       ins},  // B.SCR again (the cursor stayed on the last entry)
      {nullptr, std::string(kPressF6)},
      {[] { ExpectQuestion("Move 1 selected file(s)?"); }, kEnter},
      {nullptr, kEnter},  // Yes to overwriting D:\B.SCR
      {[&] {
         EXPECT_FALSE(fs::exists(c_ / "B.SCR"));
         EXPECT_EQ(Sha256OfFile(d_ / "B.SCR"), b);
       },
       std::string(kPressF7)},
      {nullptr, "n"},  // typed into the line editor
      {nullptr, "e"},
      {nullptr, "w"},
      {nullptr, kEnter},
      {[&] {
         EXPECT_TRUE(fs::is_directory(c_ / "NEW"));
         EXPECT_EQ(EntryName(Panels()[0], Panels()[0].cursor), "NEW");
       },
       std::string(kPressDel)},
      {[] { ExpectQuestion("Remove directory NEW?"); }, kEnter},
      {[&] { EXPECT_FALSE(fs::exists(c_ / "NEW")); }, ins},  // on A.BIN
      {nullptr, std::string(kPressF8)},
      {[] { ExpectQuestion("Delete 1 selected file(s)?"); }, kEnter},
      {[&] {
         EXPECT_TRUE(fs::is_empty(c_));
         EXPECT_EQ(Panels()[0].count, 0);
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
  EXPECT_EQ(DigestsOf(d_), (Digests{{"A.BIN", a}, {"B.SCR", b}}));
  EXPECT_EQ(TemporaryFiles(), 0u);
}

}  // namespace
