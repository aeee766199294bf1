// F5 and F6 name their targets by the source's host name: a generated 8.3
// name is numbered per folder and may mean another file in the target
// folder, which must never be asked about or replaced in its place.
#include <string>
#include <vector>

#include "fileops/copy_move.h"
#include "fileops/dialog_steps.h"
#include "fileops/fileops_fixture.h"
#include "platform/graphics.h"
#include "support/sha256.h"

namespace {

class CopyTargets : public PanelsTest {
 protected:
  void ExpectPrompt(const std::string& message) {
    const int y = (GetMaxY() - 66) / 2;
    ExpectText(GetMaxX() / 2 - 4 * static_cast<int>(message.size()), y + 19, message, 15, 4);
  }
};

// The case of the issue: the source is A_RATH~1.SCR on C:, and on D: that
// 8.3 name belongs to "a rather big.scr" while the source's own host name is
// A_RATH~2.SCR. Whatever the answer, only "a rather long.scr" is written.
TEST_F(CopyTargets, TheTargetIsTheSourcesHostNameNotItsShortName) {
  struct Case {
    const char* what;
    bool move;
    Button answer;
    bool replaced;
  };
  const Case cases[] = {
      {"copy, Yes", false, kYes, true},
      {"move, Yes", true, kYes, true},
      {"move, Yes, all", true, kYesAll, true},
      {"copy, Skip", false, kSkip, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(c_);
    fs::remove_all(d_);
    Make(c_ / "a rather long.scr", 6912, 1);
    Make(d_ / "a rather big.scr", 6912, 2);
    Make(d_ / "a rather long.scr", 6912, 3);
    ReadBoth();
    ASSERT_EQ(Listed(Right()), (std::vector<std::string>{"A_RATH~1.SCR", "A_RATH~2.SCR"}));
    Select(Left(), {"A_RATH~1.SCR"});
    const std::string source = Sha256OfFile(c_ / "a rather long.scr");
    const std::string big = Sha256OfFile(d_ / "a rather big.scr");
    const std::string old = Sha256OfFile(d_ / "a rather long.scr");
    WaitScript script(Then(Choose(kYes), Choose(c.answer, [&] {
                             ExpectPrompt("File D:\\A_RATH~2.SCR already exists. Overwrite?");
                           })));
    CopySelected(Left(), c.move);
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(Sha256OfFile(d_ / "a rather big.scr"), big);
    EXPECT_EQ(Sha256OfFile(d_ / "a rather long.scr"), c.replaced ? source : old);
    EXPECT_EQ(fs::exists(c_ / "a rather long.scr"), !(c.move && c.replaced));
    EXPECT_EQ(DigestsOf(d_).size(), 2u);
    EXPECT_EQ(Listed(Right()), (std::vector<std::string>{"A_RATH~1.SCR", "A_RATH~2.SCR"}));
    EXPECT_EQ(TemporaryFiles(), 0u);
    ExpectConsistent(Left());
    ExpectConsistent(Right());
  }
}

// Every source arrives under exactly its own host name, without a question
// where the target folder holds other files of the same 8.3 names; a file
// whose host name differs only in case is the one asked about and replaced.
TEST_F(CopyTargets, HostNamesArriveAsTheyAreAndCaseOnlyTwinsAreAsked) {
  for (const char* name : {"pic.scr", "with space.scr", "\xC3\xBCn\xC3\xAF.scr", "b.bmp"})
    Make(c_ / name, 100, 1);
  Make(d_ / "with_space.scr", 10, 2);  // WITH_S~1.SCR here, as "with space.scr" is on C:
  Make(d_ / "B.BMP", 10, 3);
  ReadBoth();
  const std::vector<std::string> sources = Listed(Left());
  Select(Left(), sources);
  const Digests before = DigestsOf(c_);
  const std::string withUnderscore = Sha256OfFile(d_ / "with_space.scr");
  WaitScript script(Then(Choose(kYes), Choose(kYes, [&] {
                           ExpectPrompt("File D:\\B.BMP already exists. Overwrite?");
                         })));
  CopySelected(Left(), false);
  EXPECT_EQ(script.Taken(), script.Size());
  Digests expected = before;
  expected.erase("b.bmp");
  expected["B.BMP"] = before.at("b.bmp");
  expected["with_space.scr"] = withUnderscore;
  EXPECT_EQ(DigestsOf(d_), expected);
  EXPECT_EQ(TemporaryFiles(), 0u);
  ExpectConsistent(Right());
}

}  // namespace
