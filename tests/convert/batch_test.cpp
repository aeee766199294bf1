// Batch conversion on real folders: the files written checked against their
// formats' rules, the skip rules, the overwrite prompt across a batch, write
// failures and a close in the middle of a batch, and both panels' lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "convert/convert_fixture.h"
#include "formats/reader_keys.h"
#include "panels/view_state.h"
#include "picture/options.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "fileops/progress.h"
#include "support/file_size_limit.h"
#include "ui/ui_fixture.h"

namespace {

const Bytes kCard = TestCardScr();
const std::string kEnter(kPressEnter), kRight(kPressRight), kEsc(kPressEsc);
// Answers at the overwrite prompt (buttons Yes, Yes all, Skip, Skip all,
// Cancel), one key press at a time: the dialog drops keys typed ahead.
using Presses = std::vector<std::string>;
const Presses kYes = {kEnter}, kYesAll = {kRight, kEnter}, kSkip = {kRight, kRight, kEnter},
              kSkipAll = {kRight, kRight, kRight, kEnter},
              kCancel = {kRight, kRight, kRight, kRight, kEnter};

// The steps of answering the prompt for `target`: the first checks that the
// prompt asks about it.
std::vector<WaitStep> Answer(const std::string& target, const Presses& presses) {
  const std::string message = "File " + target + " already exists. Overwrite?";
  std::vector<WaitStep> steps;
  for (const std::string& press : presses) steps.push_back({nullptr, press});
  steps.front().check = [message] {
    ExpectText(319 - 4 * static_cast<int>(message.size()), (479 - 66) / 2 + 19, message, 15, 4);
  };
  return steps;
}

uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// A 16-colour BMP of the test card as the start options show it.
void ExpectCardBmp(const Bytes& bmp) {
  ASSERT_EQ(bmp.size(), 24694u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // file size, reserved, pixel offset, header size, width, height
  EXPECT_EQ(U32(bmp, 2), 24694u);
  EXPECT_EQ(U32(bmp, 6), 0u);
  EXPECT_EQ(U32(bmp, 10), 118u);
  EXPECT_EQ(U32(bmp, 14), 40u);
  EXPECT_EQ(U32(bmp, 18), 256u);
  EXPECT_EQ(U32(bmp, 22), 192u);
  // planes, bits per pixel, compression, image size, resolutions, colours
  EXPECT_EQ(U16(bmp, 26), 1u);
  EXPECT_EQ(U16(bmp, 28), 4u);
  EXPECT_EQ(U32(bmp, 30), 0u);
  EXPECT_EQ(U32(bmp, 34), 24576u);
  EXPECT_EQ(U32(bmp, 38), 0u);
  EXPECT_EQ(U32(bmp, 42), 0u);
  EXPECT_EQ(U32(bmp, 46), 16u);
  EXPECT_EQ(U32(bmp, 50), 16u);
  // Quad i: blue, green, red from bits 0, 1, 2 of i, at 196 or, bright, 252.
  for (int i = 0; i < 16; ++i) {
    const uint8_t level = i >= 8 ? 252 : 196;
    const size_t q = 54 + 4 * static_cast<size_t>(i);
    EXPECT_EQ(bmp[q], (i & 1) ? level : 0) << "blue of " << i;
    EXPECT_EQ(bmp[q + 1], (i & 2) ? level : 0) << "green of " << i;
    EXPECT_EQ(bmp[q + 2], (i & 4) ? level : 0) << "red of " << i;
    EXPECT_EQ(bmp[q + 3], 0) << "reserved of " << i;
  }
  // Rows bottom first, two pixels a byte, the left one in the high nibble.
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const uint8_t byte = bmp[118 + 128 * static_cast<size_t>(191 - y) + x / 2];
      ASSERT_EQ(x % 2 ? byte & 15 : byte >> 4, CardColourIndex(kCard, x, y)) << x << "," << y;
    }
}

// XPV planes of the test card: red, green, blue, rows in plain order, bright dropped.
void ExpectCardXpv(const Bytes& xpv) {
  ASSERT_EQ(xpv.size(), 18432u);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const int n = CardColourIndex(kCard, x, y) & 7;
      for (int p = 0; p < 3; ++p) {
        const bool bit = xpv[6144 * static_cast<size_t>(p) + 32 * y + x / 8] & (0x80 >> (x % 8));
        ASSERT_EQ(bit, ((n >> (2 - p)) & 1) != 0) << "plane " << p << " at " << x << "," << y;
      }
    }
}

// A bitmap-only SCR of the 2-colour sample: white is paper (0), the rest ink,
// in Spectrum screen order.
void ExpectMonoScr(const Bytes& scr) {
  const Bytes bmp = SampleBmp2();
  ASSERT_EQ(scr.size(), 6144u);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool white = bmp[62 + 32 * static_cast<size_t>(191 - y) + x / 8] & (0x80 >> (x % 8));
      const int offset = 2048 * (y / 64) + 256 * (y % 8) + 32 * ((y % 64) / 8) + x / 8;
      ASSERT_EQ((scr[offset] & (0x80 >> (x % 8))) != 0, !white) << x << "," << y;
    }
}

void Convert(ConversionKind kind) {
  ConvertSelected(Panels()[0], kind, &ConvertTest::CountPreview);
}

TEST_F(ConvertTest, EveryKindWritesItsFormatBesideTheSource) {
  MakeFolder({{"GAME.SCR", kCard}, {"PICTURE", kCard}, {"MONO.BMP", SampleBmp2()},
              {"A.XPC", TestCardXpc()}, {"B.XPV", TestCardXpv()}, {"PLAIN.DAT", TestCardXpc()}});
  struct Case {
    ConversionKind kind;
    std::string source, target;
    void (*check)(const Bytes&);
  };
  static Bytes expected;
  auto same = [](const Bytes& b) { EXPECT_EQ(b, expected); };
  const std::vector<Case> cases = {
      {ConversionKind::ToBmp, "GAME.SCR", "GAME.BMP", ExpectCardBmp},
      {ConversionKind::ToBmp, "PICTURE", "PICTURE.BMP", ExpectCardBmp},
      {ConversionKind::ToXpv, "GAME.SCR", "GAME.XPV", ExpectCardXpv},
      {ConversionKind::ToScr, "MONO.BMP", "MONO.SCR", ExpectMonoScr},
      // The row order swapped: each sample becomes the other, byte for byte. A
      // name that says neither is read in the order PicMode holds (XPC).
      {ConversionKind::SwapXpcXpv, "A.XPC", "A.XPV", same},
      {ConversionKind::SwapXpcXpv, "PLAIN.DAT", "PLAIN.XPV", same},
      {ConversionKind::SwapXpcXpv, "B.XPV", "B.XPC", same},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " to " + c.target);
    expected = c.target.ends_with("XPC") ? TestCardXpc() : TestCardXpv();
    const Bytes source = Read(c.source);
    Select({c.source});
    Convert(c.kind);
    c.check(Read(c.target));
    EXPECT_EQ(Read(c.source), source);
    EXPECT_TRUE(Selected(left()).empty());
    EXPECT_NE(FindEntry(left(), c.target, 1, left().count), 0) << "listed";
  }
  EXPECT_EQ(Temporaries(), 0u);
  EXPECT_EQ(previews, static_cast<int>(cases.size()));
}

TEST_F(ConvertTest, FilesAKindCannotConvertAreDeselectedWithoutAMessage) {
  Bytes notBmp(24694, 0x41);  // a BMP's size without its header
  MakeFolder({{"GAME.SCR", kCard}, {"A.XPC", TestCardXpc()}, {"C16.BMP", SampleBmp16()},
              {"MONO.BMP", SampleBmp2()}, {"NOTE.TXT", Bytes(100, 'x')}, {"BAD.BMP", notBmp}});
  struct Case {
    ConversionKind kind;
    std::vector<std::string> written;
  };
  const std::vector<std::string> all = {"A.XPC",    "BAD.BMP",  "C16.BMP",
                                        "GAME.SCR", "MONO.BMP", "NOTE.TXT"};
  for (const Case& c : {Case{ConversionKind::ToScr, {"MONO.SCR"}},
                        Case{ConversionKind::SwapXpcXpv, {"A.XPV"}}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Select(all);
    const size_t before = left().count;
    Convert(c.kind);
    EXPECT_TRUE(Selected(left()).empty());
    EXPECT_EQ(left().count, before + c.written.size());
    for (const std::string& name : c.written) EXPECT_TRUE(Exists(name)) << name;
  }
  // Not one picture among them: nothing written, and no box ever waited.
  Select({"BAD.BMP", "NOTE.TXT"});
  const size_t before = left().count;
  Convert(ConversionKind::ToBmp);
  EXPECT_TRUE(Selected(left()).empty());
  EXPECT_EQ(left().count, before);
  EXPECT_EQ(Read("BAD.BMP"), notBmp);
  EXPECT_FALSE(Exists("NOTE.BMP"));
  EXPECT_FALSE(CloseRequested()) << "something waited for a key";
  EXPECT_EQ(previews, 3);
}

TEST_F(ConvertTest, OverwriteAnswersHoldForTheRestOfTheBatch) {
  const Bytes old(24694, 0x5A);
  struct Prompt {
    std::string target;
    Presses answer;
  };
  struct Case {
    std::string name;
    std::vector<Prompt> prompts;          // in the order they must be shown
    std::vector<std::string> rewritten;   // targets that now hold the conversion
    std::vector<std::string> stillSelected;
  };
  // A.BMP, B.BMP and D.BMP exist; C.BMP does not.
  const std::vector<Case> cases = {
      {"skip, then yes to all", {{"A.BMP", kSkip}, {"B.BMP", kYesAll}}, {"B", "C", "D"}, {"A.SCR"}},
      {"skip all", {{"A.BMP", kSkipAll}}, {"C"}, {"A.SCR", "B.SCR", "D.SCR"}},
      {"skip asks again", {{"A.BMP", kSkip}, {"B.BMP", kSkip}, {"D.BMP", kYes}}, {"C", "D"},
       {"A.SCR", "B.SCR"}},
      {"yes, then cancel", {{"A.BMP", kYes}, {"B.BMP", kCancel}}, {"A"}, {"B.SCR", "C.SCR", "D.SCR"}},
      {"yes, then Esc", {{"A.BMP", kYes}, {"B.BMP", {kEsc}}}, {"A"}, {"B.SCR", "C.SCR", "D.SCR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDrive();
    MakeFolder({{"A.SCR", kCard}, {"B.SCR", kCard}, {"C.SCR", kCard}, {"D.SCR", kCard},
                {"A.BMP", old}, {"B.BMP", old}, {"D.BMP", old}});
    Select({"A.SCR", "B.SCR", "C.SCR", "D.SCR"});
    std::vector<WaitStep> steps;
    for (const Prompt& p : c.prompts)
      for (WaitStep& step : Answer(p.target, p.answer)) steps.push_back(std::move(step));
    {
      WaitScript script(steps);
      Convert(ConversionKind::ToBmp);
      EXPECT_EQ(script.Taken(), steps.size());
    }
    for (const std::string base : {"A", "B", "C", "D"}) {
      const bool converted =
          std::find(c.rewritten.begin(), c.rewritten.end(), base) != c.rewritten.end();
      const Bytes bmp = Read(base + ".BMP");
      if (converted) {
        EXPECT_EQ(bmp.size(), 24694u) << base;
        EXPECT_NE(bmp, old) << base;
      } else {
        EXPECT_TRUE(bmp.empty() || bmp == old) << base << ".BMP left as it was";
      }
    }
    EXPECT_EQ(Selected(left()), c.stillSelected);
    ASSERT_FALSE(CloseRequested()) << "a prompt waited for more keys than the case gives";
  }
}

TEST_F(ConvertTest, ATargetThatIsItsOwnSourceIsRewrittenWholeOrNotAtAll) {
  // Inverse makes the rewritten file differ from the one it replaces.
  const Bytes xpv = TestCardXpv();
  Bytes inverted = xpv;
  for (uint8_t& b : inverted) b = static_cast<uint8_t>(~b);
  MakeFolder({{"B.XPV", xpv}});
  Options().inverse = 1;

  Select({"B.XPV"});
  bool errorShown = false;
  {
    WaitScript script({{[] { DosInjectWriteFailure(10000); }, kEnter},
                       {[&] {
                          ExpectText(319 - 36, GetMaxY() / 3 + 15, "I/O Error", 14, 4);
                          errorShown = true;
                        },
                        " "}});
    Convert(ConversionKind::ToXpv);
  }
  EXPECT_TRUE(errorShown);
  EXPECT_EQ(Read("B.XPV"), xpv) << "the failed rewrite left the file as it was";
  EXPECT_EQ(Selected(left()), std::vector<std::string>{"B.XPV"});
  EXPECT_EQ(Temporaries(), 0u);

  {
    WaitScript script(Answer("B.XPV", kYes));
    Convert(ConversionKind::ToXpv);
  }
  EXPECT_EQ(Read("B.XPV"), inverted);
  EXPECT_TRUE(Selected(left()).empty());
  EXPECT_EQ(left().count, 1);
}

TEST_F(ConvertTest, AWriteFailureStopsTheBatchAndKeepsTheFailedAndLaterFilesSelected) {
  const Bytes old(24694, 0x5A);
  MakeFolder({{"A.SCR", kCard}, {"B.SCR", kCard}, {"C.SCR", kCard}, {"B.BMP", old}});
  Select({"A.SCR", "B.SCR", "C.SCR"});
  WaitScript script({{[] { DosInjectWriteFailure(3000); }, kEnter}, {nullptr, " "}});
  Convert(ConversionKind::ToBmp);
  EXPECT_EQ(script.Taken(), 2u) << "the prompt, then the error box";
  ExpectCardBmp(Read("A.BMP"));
  EXPECT_EQ(Read("B.BMP"), old);
  EXPECT_FALSE(Exists("C.BMP"));
  EXPECT_EQ(Selected(left()), (std::vector<std::string>{"B.SCR", "C.SCR"}));
  EXPECT_NE(FindEntry(left(), "A.BMP", 1, left().count), 0);
  EXPECT_EQ(FindEntry(left(), "C.BMP", 1, left().count), 0);
  EXPECT_EQ(Temporaries(), 0u);
}

// Closes the window while the second file of the batch is being read.
int readsStarted = 0;
void CloseDuringSecondRead(int third) {
  if (third == 0 && ++readsStarted == 2) RequestClose();
}

TEST_F(ConvertTest, ClosingTheWindowEndsTheBatchWithNoFileHalfWritten) {
  // While a file is read: that file is finished, the rest are left selected.
  MakeFolder({{"A.SCR", kCard}, {"B.SCR", kCard}, {"C.SCR", kCard}});
  Select({"A.SCR", "B.SCR", "C.SCR"});
  readsStarted = 0;
  SetThirdStartHook(&CloseDuringSecondRead);
  Convert(ConversionKind::ToBmp);
  SetThirdStartHook(nullptr);
  ExpectCardBmp(Read("A.BMP"));
  ExpectCardBmp(Read("B.BMP"));
  EXPECT_FALSE(Exists("C.BMP"));
  EXPECT_EQ(Selected(left()), std::vector<std::string>{"C.SCR"});
  EXPECT_EQ(Temporaries(), 0u);
}

void CountReads(int third) {
  if (third == 0) ++readsStarted;
}

TEST_F(ConvertTest, AWriteFailingWhileTheNextFileIsReadLeavesItsOwnPictureUnderTheError) {
  // The disk has no room for A.BMP. Its write goes on while B.SCR, a black
  // picture, is read and drawn; then the error stands over A's picture and
  // name, as when the write is done before the next read.
  MakeFolder({{"A.SCR", kCard}, {"B.SCR", Bytes(6912, 0)}, {"C.SCR", kCard}});
  Select({"A.SCR", "B.SCR", "C.SCR"});
  readsStarted = 0;
  SetThirdStartHook(&CountReads);
  PresentProgress();  // a frame was presented just now: none falls due during A
  bool errorShown = false;
  {
    const FileSizeLimit full(10000);
    WaitScript script({{[&] {
                          ExpectText(319 - 36, GetMaxY() / 3 + 15, "I/O Error", 14, 4);
                          ExpectText(319 - 20, 31, "A.SCR", 1, 25);
                          for (int y = 0; y < 100; y += 3)
                            for (int x = 0; x < 256; x += 5) {
                              if (kCard[6144 + 32 * (y / 8) + x / 8] & 0x80) continue;  // FLASH
                              ASSERT_EQ(GetPixel(191 + x, 47 + y),
                                        0x70 + CardColourIndex(kCard, x, y))
                                  << x << "," << y;
                            }
                          errorShown = true;
                        },
                        " "}});
    Convert(ConversionKind::ToBmp);
  }
  SetThirdStartHook(nullptr);
  EXPECT_TRUE(errorShown);
  EXPECT_EQ(readsStarted, 3) << "A, B while A was written, and A again for the error";
  EXPECT_FALSE(Exists("A.BMP"));
  EXPECT_FALSE(Exists("B.BMP"));
  EXPECT_EQ(Selected(left()), (std::vector<std::string>{"A.SCR", "B.SCR", "C.SCR"}));
  EXPECT_EQ(Temporaries(), 0u);
}

// The next file of a batch is read ahead on another thread while the one
// before is drawn and written. What it reads must be what a read at the
// file's own turn would give.
bool AllBlackBmp(const Bytes& bmp) {
  return bmp.size() == 24694u &&
         std::all_of(bmp.begin() + 118, bmp.end(), [](uint8_t b) { return b == 0; });
}

TEST_F(ConvertTest, AFileChangedWhileAQuestionWaitsIsConvertedAsItIsAfterTheAnswer) {
  // C.SCR is read ahead while B.SCR is converted; B's target exists, and
  // while its question waits C.SCR is rewritten in place as a black screen.
  const Bytes old(24694, 0x5A);
  MakeFolder({{"A.SCR", kCard}, {"B.SCR", kCard}, {"C.SCR", kCard}, {"B.BMP", old}});
  Select({"A.SCR", "B.SCR", "C.SCR"});
  std::vector<WaitStep> steps = Answer("B.BMP", kYes);
  const auto asks = steps.front().check;
  steps.front().check = [&] {
    asks();
    std::fstream c((drive->root / "C.SCR").string(), std::ios::in | std::ios::out | std::ios::binary);
    const Bytes black(6912, 0);
    c.write(reinterpret_cast<const char*>(black.data()), static_cast<std::streamsize>(black.size()));
  };
  {
    WaitScript script(steps);
    Convert(ConversionKind::ToBmp);
    EXPECT_EQ(script.Taken(), steps.size());
  }
  ExpectCardBmp(Read("A.BMP"));
  ExpectCardBmp(Read("B.BMP"));
  EXPECT_TRUE(AllBlackBmp(Read("C.BMP"))) << "C.SCR converted as it was before the question";
  EXPECT_TRUE(Selected(left()).empty());
}

TEST_F(ConvertTest, AFileTheBatchItselfReplacedIsReadAsItIsNow) {
  // After "Yes, all" for W.BMP, X.SCR's target X.BMP is a link to Z.BMP,
  // which the batch converts next: the replace through the link makes
  // Z.BMP the test card, read ahead or not, and Z.BMP is then converted as
  // that, not as the sample it was when it was read ahead.
  MakeFolder({{"W.SCR", Bytes(6912, 0)}, {"W.BMP", Bytes(24694, 0x5A)}, {"X.SCR", kCard},
              {"Z.BMP", SampleBmp16()}});
  fs::create_symlink("Z.BMP", drive->root / "X.BMP");
  MakeFolder({});  // the panels list the link too
  Select({"W.SCR", "X.SCR", "Z.BMP"});
  {
    WaitScript script(Answer("W.BMP", kYesAll));
    Convert(ConversionKind::ToBmp);
    EXPECT_EQ(script.Taken(), 2u);
  }
  EXPECT_TRUE(AllBlackBmp(Read("W.BMP")));
  EXPECT_TRUE(fs::is_symlink(drive->root / "X.BMP"));
  ExpectCardBmp(Read("Z.BMP"));
  EXPECT_TRUE(Selected(left()).empty());
}

TEST_F(ConvertTest, AFileRemovedBeforeItsReadAheadOpensItIsPassedOverAsAMissingFile) {
  MakeFolder({{"A.SCR", kCard}, {"B.SCR", kCard}, {"C.SCR", kCard}});
  Select({"A.SCR", "B.SCR", "C.SCR"});
  DosSetReadAheadHook([](const std::string& host) {
    if (host.ends_with("/B.SCR")) fs::remove(host);
  });
  Convert(ConversionKind::ToBmp);
  DosSetReadAheadHook({});
  ExpectCardBmp(Read("A.BMP"));
  EXPECT_FALSE(Exists("B.BMP"));
  ExpectCardBmp(Read("C.BMP"));
  EXPECT_TRUE(Selected(left()).empty());
  EXPECT_FALSE(CloseRequested()) << "something waited for a key";
}

// A source whose read the host reports as failed (a damaged disk) is passed
// over as one that cannot be read: no picture cut short is written for it.
TEST_F(ConvertTest, ASourceWhoseReadFailsIsPassedOverAndWritesNothing) {
  MakeFolder({{"A.SCR", kCard}, {"B.SCR", kCard}});
  Select({"A.SCR", "B.SCR"});
  DosInjectReadFailure(100);
  Convert(ConversionKind::ToBmp);
  DosInjectReadFailure(-1);
  EXPECT_FALSE(Exists("A.BMP"));
  ExpectCardBmp(Read("B.BMP"));
  EXPECT_TRUE(Selected(left()).empty());
}

TEST_F(ConvertTest, ClosingTheWindowAtThePromptLeavesTheTargetAsItWas) {
  const Bytes old(24694, 0x5A);
  MakeFolder({{"A.SCR", kCard}, {"B.SCR", kCard}, {"C.SCR", kCard}, {"B.BMP", old}});
  Select({"A.SCR", "B.SCR", "C.SCR"});
  WaitScript script({{[] { RequestClose(); }, ""}});
  Convert(ConversionKind::ToBmp);
  ExpectCardBmp(Read("A.BMP"));
  EXPECT_EQ(Read("B.BMP"), old);
  EXPECT_FALSE(Exists("C.BMP"));
  EXPECT_EQ(Selected(left()), (std::vector<std::string>{"B.SCR", "C.SCR"}));
}

TEST_F(ConvertTest, BothPanelsOfTheFolderListTheNewFilesWithTheirCursorsKept) {
  MakeFolder({{"A.SCR", kCard}, {"M.SCR", kCard}, {"Z.TXT", Bytes(10, 'z')}});
  left().cursor = 3;   // Z.TXT
  right().cursor = 2;  // M.SCR
  Select({"A.SCR", "M.SCR"});
  Convert(ConversionKind::ToBmp);
  const std::vector<std::string> listed = {"A.BMP", "A.SCR", "M.BMP", "M.SCR", "Z.TXT"};
  for (Panel* panel : {&left(), &right()}) {
    std::vector<std::string> names;
    for (uint16_t i = 1; i <= panel->count; ++i) names.push_back(EntryName(*panel, i));
    EXPECT_EQ(names, listed);
  }
  EXPECT_EQ(EntryName(left(), left().cursor), "Z.TXT");
  EXPECT_EQ(EntryName(right(), right().cursor), "M.SCR");
}

// Two sources of one stem make one target: A.BMP is made, then replaced;
// B.BMP appeared behind the program's back, is skipped, then replaced. Each
// panel lists each target once.
TEST_F(ConvertTest, ATargetWrittenTwiceIsListedOnce) {
  MakeFolder({{"A.SCR", kCard}, {"A.ZX", kCard}, {"B.SCR", kCard}, {"B.ZX", kCard}});
  TempDrive::WriteFile(drive->root / "B.BMP", std::string(10, 'b'));
  Select({"A.SCR", "A.ZX", "B.SCR", "B.ZX"});
  // A frame was presented just now: A.ZX is read while A.BMP is written, and
  // its target is tested only once A.BMP stands.
  PresentProgress();
  std::vector<WaitStep> steps = Answer("A.BMP", kYes);
  for (WaitStep& step : Answer("B.BMP", kSkip)) steps.push_back(std::move(step));
  for (WaitStep& step : Answer("B.BMP", kYes)) steps.push_back(std::move(step));
  {
    WaitScript script(steps);
    Convert(ConversionKind::ToBmp);
    EXPECT_EQ(script.Taken(), steps.size());
  }
  EXPECT_EQ(Read("B.BMP").size(), 24694u);
  const std::vector<std::string> listed = {"A.BMP", "A.SCR", "A.ZX", "B.BMP", "B.SCR", "B.ZX"};
  for (Panel* panel : {&left(), &right()}) {
    std::vector<std::string> names;
    for (uint16_t i = 1; i <= panel->count; ++i) names.push_back(EntryName(*panel, i));
    EXPECT_EQ(names, listed);
    EXPECT_EQ(panel->fileCount, listed.size());
  }
  EXPECT_EQ(Selected(left()), std::vector<std::string>{"B.SCR"});
}

TEST_F(ConvertTest, APanelOfAnotherFolderIsLeftAlone) {
  MakeFolder({{"A.SCR", kCard}, {"SUB/X.SCR", kCard}}, "SUB");
  Select({"A.SCR"});
  const uint16_t rightCount = right().count;
  Convert(ConversionKind::ToBmp);
  EXPECT_TRUE(Exists("A.BMP"));
  EXPECT_FALSE(Exists("SUB/A.BMP"));
  EXPECT_EQ(right().count, rightCount);
}

TEST_F(ConvertTest, EachPictureIsShownAtOneBelowTheTitledWindowAndTheScreenComesBack) {
  MakeFolder({{"A.SCR", kCard}, {"A.BMP", Bytes(24694, 0x5A)}});
  Select({"A.SCR"});
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  const DrawingState state = SetOddState();
  // The window: x 111 to 528 at 640x480, y 13 to 47; the picture from y 47 on,
  // at x (639 - 256) / 2 = 191.
  WaitScript script({{[] {
                        ExpectText(111 + 5, 13 + 4, "Convert to BMP", 15, 0);
                        ExpectPixels({{111, 13, 30}, {116, 27, 25}, {523, 42, 25}});
                        for (int y = 0; y < 150; y += 7)
                          for (int x = 0; x < 256; x += 5) {
                            if (kCard[6144 + 32 * (y / 8) + x / 8] & 0x80) continue;  // FLASH
                            ASSERT_EQ(GetPixel(191 + x, 47 + y), 0x70 + CardColourIndex(kCard, x, y))
                                << x << "," << y;
                          }
                      },
                      kEsc}});
  Convert(ConversionKind::ToBmp);
  ExpectState(state, CurrentState());
  EXPECT_EQ(previews, 1);
  // The window's place is as before; the converted picture and the preview
  // (x1, centred) are cleared, for the preview to be drawn again.
  const std::vector<uint8_t> after = ScreenCopy();
  for (int y = 0; y < 47; ++y)
    for (int x = 111; x <= 528; ++x)
      ASSERT_EQ(after[640 * y + x], before[640 * y + x]) << x << "," << y;
  for (int y = 47; y < 143 + 192; ++y)
    for (int x = 191; x < 191 + 256; ++x)
      ASSERT_EQ(after[640 * y + x], 0) << "picture area at " << x << "," << y;
}


// ImageMagick, an outside decoder, reads the 16-colour BMP a conversion wrote
// from a 16-colour BMP as the same picture as its source, each colour kept to
// its upper six bits.
std::map<std::pair<int, int>, std::array<long, 3>> PixelsByImageMagick(const fs::path& file,
                                                                       const fs::path& text) {
  const std::string line =
      "convert '" + file.string() + "' txt:- > '" + text.string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(line.c_str()), 0) << line;
  std::map<std::pair<int, int>, std::array<long, 3>> pixels;
  std::ifstream in(text);
  std::string row;
  while (std::getline(in, row)) {
    int x = 0, y = 0;
    double r = 0, g = 0, b = 0;
    if (std::sscanf(row.c_str(), "%d,%d: (%lf,%lf,%lf", &x, &y, &r, &g, &b) == 5)
      pixels[{x, y}] = {std::lround(r), std::lround(g), std::lround(b)};
  }
  return pixels;
}

TEST_F(ConvertTest, ImageMagickSeesTheConvertedBmpAsItsSource) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ImageMagick is not installed; cross-check skipped";
  MakeFolder({{"SAMPLE.B16", SampleBmp16()}});
  Select({"SAMPLE.B16"});
  Convert(ConversionKind::ToBmp);
  ASSERT_TRUE(Exists("SAMPLE.BMP"));
  const auto source = PixelsByImageMagick(drive->root / "SAMPLE.B16", drive->root / "a.txt");
  const auto converted = PixelsByImageMagick(drive->root / "SAMPLE.BMP", drive->root / "b.txt");
  ASSERT_EQ(source.size(), 256u * 192u);
  ASSERT_EQ(converted.size(), source.size());
  for (const auto& [at, colour] : source)
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(converted.at(at)[c], colour[c] & 0xFC) << at.first << "," << at.second;
}

}  // namespace
