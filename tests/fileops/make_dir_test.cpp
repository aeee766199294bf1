// F7 on real folders: the name typed in the line editor fitted to 8.3, the
// directory made and listed with the cursor on it, and names refused.
#include "fileops/make_dir.h"

#include <string>
#include <vector>

#include "fileops/dialog_steps.h"
#include "fileops/fileops_fixture.h"
#include "platform/dos.h"

namespace {

using Names = std::vector<std::string>;

TEST(FitDirectoryName, CutsToEightDotThree) {
  const struct {
    const char* typed;
    const char* fitted;
  } cases[] = {
      {"GRAPHICSFILE", "GRAPHICS"},
      {"PICTURESD.AB", "PICTURES.AB"},
      {"PICS.ARCHIVE", "PICS.ARCHIVE"},
      {"ABCDEFGH.IJK", "ABCDEFGH.IJK"},
      {"ABCDEFGHIJ.K", "ABCDEFGH.K"},
      {"SHORT", "SHORT"},
      {"A.B.C", "A.B.C"},
      {"NINECHARS.", "NINECHAR."},
      {"", ""},
      {"ABCDEFGHIJK.", "ABCDEFGH."},
  };
  for (const auto& c : cases) EXPECT_EQ(FitDirectoryName(c.typed), c.fitted) << c.typed;
}

// The line editor polls without waiting, so each press comes on a timer tick.
struct Typing {
  std::vector<std::string> presses;
  size_t next = 0;
};
Typing typing;
void TypeOnTick() {
  if (typing.next < typing.presses.size()) HeadlessPushKeys(typing.presses[typing.next++]);
}

class MakeDir : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    typing = Typing{};
    SetTickHandler(TypeOnTick);
  }
  // Types `text` one character a tick, then presses `end`.
  static void Type(const std::string& text, const std::string& end = kEnter) {
    typing = Typing{};
    for (char c : text) typing.presses.push_back(std::string(1, c));
    typing.presses.push_back(end);
  }
  // Window geometry at 640x480: 192 x 45, centred.
  static constexpr int kW = 192;
  static int X() { return (GetMaxX() - kW) / 2; }
  static int Y() { return (GetMaxY() - 45) / 2; }
};

TEST_F(MakeDir, MakesTheFittedNameAndPutsTheCursorOnIt) {
  struct Case {
    const char* typed;
    const char* made;
  };
  const Case cases[] = {
      {"newdir", "NEWDIR"}, {"graphicsfile", "GRAPHICS"}, {"picturesd.ab", "PICTURES.AB"}};
  Make(c_ / "ZZ.BIN", 10);
  fs::create_directories(c_ / "AAA");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ReadBoth();
    PutCursorOn(Left(), "ZZ.BIN");
    Type(c.typed);
    MakeDirectory(Left());
    EXPECT_TRUE(fs::is_directory(c_ / c.made));
    EXPECT_EQ(EntryName(Left(), Left().cursor), c.made);
    EXPECT_EQ(Left().topIndex, 1);
    EXPECT_EQ(EntryName(Left(), Left().count), "ZZ.BIN");
    ExpectConsistent(Left());
  }
  EXPECT_EQ(Listed(Left()), (Names{"AAA", "GRAPHICS", "NEWDIR", "PICTURES.AB", "ZZ.BIN"}));
}

TEST_F(MakeDir, TheWindowAndItsField) {
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  const int ex = X() + 36, ey = Y() + 24;
  // At the first tick the editor runs in its window.
  static int x, y, fieldX, fieldY;
  x = X(), y = Y(), fieldX = ex, fieldY = ey;
  SetTickHandler([] {
    if (typing.next == 0) {
      ExpectPixels({{x, y, 30},
                    {x + 191, y, 30},
                    {x + 192, y + 45, 20},
                    {x + 10, y + 30, 7},
                    {fieldX, fieldY - 3, 3},
                    {fieldX + 14 * 8, fieldY + 9, 3},
                    {fieldX + 14 * 8 + 1, fieldY, 7}});
      ExpectText(x + 5, y + 4, "Create directory", 15, 0);
    }
    TypeOnTick();
  });
  Type("", kEsc);
  MakeDirectory(Left());
  EXPECT_EQ(typing.next, 1u);
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(MakeDir, EscOrAnEmptyNameMakesNothing) {
  const Digests before = DigestsOf(base_);
  for (const auto& [text, end] : {std::pair{"abc", kEsc}, std::pair{"", kEnter}}) {
    Type(text, end);
    const Names listed = Listed(Left());
    MakeDirectory(Left());
    EXPECT_EQ(DigestsOf(base_), before);
    EXPECT_TRUE(fs::is_empty(c_));
    EXPECT_EQ(Listed(Left()), listed);
  }
}

TEST_F(MakeDir, NamesTheSystemRefusesAreReported) {
  fs::create_directories(c_ / "OLD");
  for (const char* typed : {"old", "pics.archive", "a.b.c", "a*b"}) {
    SCOPED_TRACE(typed);
    ReadBoth();
    const Names listed = Listed(Left());
    Type(typed);
    WaitScript script({ErrorBoxStep("Error creating directory!", Y())});
    MakeDirectory(Left());
    EXPECT_EQ(script.Taken(), 1u);
    EXPECT_EQ(Listed(Left()), listed);
    size_t entries = 0;
    for (auto it = fs::directory_iterator(c_); it != fs::directory_iterator(); ++it) ++entries;
    EXPECT_EQ(entries, 1u);
  }
}

TEST_F(MakeDir, TheOtherPanelOnTheSameFolderListsItToo) {
  for (const char* name : {"B.BIN", "C.BIN", "D.BIN"}) Make(c_ / name, 10);
  Show(Right(), "C:\\");
  PutCursorOn(Right(), "C.BIN");
  Type("x");
  MakeDirectory(Left());
  EXPECT_EQ(Listed(Right()), (Names{"X", "B.BIN", "C.BIN", "D.BIN"}));
  EXPECT_EQ(EntryName(Right(), Right().cursor), "C.BIN");
  EXPECT_EQ(EntryName(Left(), Left().cursor), "X");
  ExpectConsistent(Right());
}

}  // namespace
