// F7 on real folders: the name typed in the line editor fitted to 8.3, the
// directory made and listed with the cursor on it, and names refused (also
// those with a drive or a backslash, which would make it elsewhere).
#include "fileops/make_dir.h"

#include <string>
#include <vector>

#include "fileops/dialog_steps.h"
#include "fileops/fileops_fixture.h"
#include "platform/dos.h"
#include "support/temp_drive.h"

namespace {

using Names = std::vector<std::string>;

// Only the part before the dot is cut, to eight characters: PICTURESD.AB loses its D, while the
// seven letters of ARCHIVE stay. Such a long extension is left for the directory call to refuse,
// as a later test checks.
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

// Runs MakeDirectory with scripted key presses. The script holds one step per character plus the
// closing key, so "newdir" takes 7 steps, and an error box adds one more.
class MakeDir : public PanelsTest {
 protected:
  // The steps that type `text` one character each time the editor waits,
  // then press `end`.
  static std::vector<WaitStep> Typing(const std::string& text, const std::string& end = kEnter) {
    std::vector<WaitStep> steps;
    for (char c : text) steps.push_back({nullptr, std::string(1, c)});
    steps.push_back({nullptr, end});
    return steps;
  }
  // Window geometry at 640x480: 192 x 45, centred.
  static constexpr int kW = 192;
  // Computed on each call because the screen size is known only once SetUp has opened the graphics
  // mode. At 640x480 this gives (639 - 192) / 2 = 223, and Y gives 217.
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
  // The folder isn't emptied between the cases, so the directories add up to the list checked at
  // the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ReadBoth();
    // Starts on the last entry, so the cursor has to move to reach the new directory.
    PutCursorOn(Left(), "ZZ.BIN");
    WaitScript script(Typing(c.typed));
    MakeDirectory(Left());
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_TRUE(fs::is_directory(c_ / c.made));
    EXPECT_EQ(EntryName(Left(), Left().cursor), c.made);
    EXPECT_EQ(Left().topIndex, 1);
    EXPECT_EQ(EntryName(Left(), Left().count), "ZZ.BIN");
    ExpectConsistent(Left());
  }
  // The order is by name, not by creation: NEWDIR was made first but comes after GRAPHICS, and the
  // file follows all directories.
  EXPECT_EQ(Listed(Left()), (Names{"AAA", "GRAPHICS", "NEWDIR", "PICTURES.AB", "ZZ.BIN"}));
}

TEST_F(MakeDir, TheWindowAndItsField) {
  // A patterned background makes any pixel the closed window fails to restore show up in the final
  // comparison.
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  // The field starts at x = 223 + 36 = 259 and is 14 characters of 8 pixels wide, so its right
  // edge is at 371 and pixel 372 already shows the window's own colour.
  const int x = X(), y = Y(), ex = x + 36, ey = y + 24;
  WaitScript script({{[&] {
                        ExpectPixels({{x, y, 30},
                                      {x + 191, y, 30},
                                      {x + 192, y + 45, 20},
                                      {x + 10, y + 30, 7},
                                      {ex, ey - 3, 3},
                                      {ex + 14 * 8, ey + 9, 3},
                                      {ex + 14 * 8 + 1, ey, 7}});
                        ExpectText(x + 5, y + 4, "Create directory", 15, 0);
                      },
                      kEsc}});
  MakeDirectory(Left());
  EXPECT_EQ(script.Taken(), 1u);
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(MakeDir, EscOrAnEmptyNameMakesNothing) {
  const Digests before = DigestsOf(base_);
  for (const auto& [text, end] : {std::pair{"abc", kEsc}, std::pair{"", kEnter}}) {
    WaitScript script(Typing(text, end));
    const Names listed = Listed(Left());
    MakeDirectory(Left());
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(DigestsOf(base_), before);
    // Needed besides the digests, which don't list directories and would miss an empty one made by
    // mistake.
    EXPECT_TRUE(fs::is_empty(c_));
    EXPECT_EQ(Listed(Left()), listed);
  }
}

TEST_F(MakeDir, NamesTheSystemRefusesAreReported) {
  fs::create_directories(c_ / "OLD");
  // Every entry below the base folder: c, d and OLD.
  auto entries = [&] {
    // Counts directories too, unlike DigestsOf, and covers both drives, so a directory made inside
    // OLD or on D: would raise the total above 3.
    size_t n = 0;
    for (auto it = fs::recursive_directory_iterator(base_);
         it != fs::recursive_directory_iterator(); ++it)
      ++n;
    return n;
  };
  // "old" meets the existing OLD once upper-cased, "pics.archive" has an extension over three
  // characters, and "a.b.c" has a second dot.
  for (const char* typed : {"old", "pics.archive", "a.b.c", "a*b", "old\\x", "d:x", "..", "."}) {
    SCOPED_TRACE(typed);
    ReadBoth();
    const Names listed = Listed(Left());
    // This box opens at the top of the name window, y = 217, not at the default third of the
    // screen height.
    WaitScript script(Then(Typing(typed), {ErrorBoxStep("Error creating directory!", Y())}));
    MakeDirectory(Left());
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(Listed(Left()), listed);
    EXPECT_EQ(entries(), 3u);
  }
}

// Letters of the code page the editor shows become UTF-8 letters of the host
// name; the panel lists the folder under its 8.3 name. Symbols of the code
// page are refused as before.
TEST_F(MakeDir, CodePageLettersBecomeUtf8InTheHostName) {
  struct Case {
    const char* typed;
    const char* host;
  };
  // The literals are split because a hex escape takes in every hex digit that follows, and b and e
  // are such digits. The plain letters are upper-cased, but the accented ones keep their case:
  // 0x82 and 0x84 arrive as lower-case UTF-8 letters.
  const Case cases[] = {{"\x9a" "ber", "\xC3\x9C" "BER"}, {"caf\x82.\x84", "CAF\xC3\xA9.\xC3\xA4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    ReadBoth();
    WaitScript script(Typing(c.typed));
    MakeDirectory(Left());
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_TRUE(fs::is_directory(c_ / c.host));
    // The cursor entry carries the generated name with a tilde, so the host name is looked up from
    // it to prove that both mean the same directory.
    const std::string listed = EntryName(Left(), Left().cursor);
    EXPECT_EQ(TempDrive::HostNameOf(listed), c.host);
    EXPECT_TRUE(listed.find('~') != std::string::npos) << listed;
    ExpectConsistent(Left());
  }
  // The first name holds a symbol; the second has a valid letter but an extension of four
  // characters.
  for (const char* typed : {"\xb0x", "\x9a.abcd"}) {
    ReadBoth();
    WaitScript script(Then(Typing(typed), {ErrorBoxStep("Error creating directory!", Y())}));
    MakeDirectory(Left());
    EXPECT_EQ(script.Taken(), script.Size());
  }
}

TEST_F(MakeDir, TheOtherPanelOnTheSameFolderListsItToo) {
  for (const char* name : {"B.BIN", "C.BIN", "D.BIN"}) Make(c_ / name, 10);
  Show(Right(), "C:\\");
  // C.BIN is entry 2 here and becomes entry 3 once X is listed first, so the cursor must follow
  // the name and not the number.
  PutCursorOn(Right(), "C.BIN");
  WaitScript script(Typing("x"));
  MakeDirectory(Left());
  EXPECT_EQ(Listed(Right()), (Names{"X", "B.BIN", "C.BIN", "D.BIN"}));
  EXPECT_EQ(EntryName(Right(), Right().cursor), "C.BIN");
  EXPECT_EQ(EntryName(Left(), Left().cursor), "X");
  ExpectConsistent(Right());
}

}  // namespace
