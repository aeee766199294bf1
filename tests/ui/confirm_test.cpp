// The confirmation dialog (layout, keys, the screen under it) and the
// overwrite prompt across a batch of real files.
#include "ui/confirm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/screen_fixture.h"
#include "support/temp_drive.h"
#include "ui/ui_fixture.h"

namespace {

using ConfirmBox = ScreenTest;

const std::string kLeft(kPressLeft), kRight(kPressRight), kTab(kPressTab), kEsc(kPressEsc),
    kEnter(kPressEnter);

// Whether button `number` of a row with these left edges is drawn highlighted.
void ExpectHighlight(const std::vector<int>& left, int top, int number) {
  for (size_t i = 0; i < left.size(); ++i)
    EXPECT_EQ(GetPixel(left[i], top), i + 1 == static_cast<size_t>(number) ? 2 : 0)
        << "button " << i + 1 << " with " << number << " highlighted";
}

TEST_F(ConfirmBox, YesNoBoxIsLaidOutAroundTheScreenCentre) {
  // 15 characters: w = 8 x 17 + 9 = 145, raised to the title's 159.
  const std::string message = "Delete 2 files?";
  const int x = (639 - 159) / 2, y = (479 - 66) / 2;  // (240, 206)
  // Buttons 56 wide ("  Yes  " has 7 characters), 20 apart, centred: 253 and 329.
  const int top = y + 39;
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  // clang-format off
  WaitScript script({{[&] {
                        ExpectPixels({
                            {x, y, 30}, {x + 158, y, 30}, {x + 159, y + 1, 20},
                            {x + 159, y + 66, 20}, {x + 1, y + 66, 20},
                            {x + 160, y + 66, Pattern(x + 160, y + 66)},
                            {x, y + 67, Pattern(x, y + 67)},
                            {x + 4, y + 40, 4},                                    // red inside
                            {253, top, 2}, {309, top + 13, 2}, {310, top + 13, 8},  // button 1 lit
                            {312, top + 16, 8}, {313, top + 16, 4}, {256, top + 17, 4},
                            {329, top, 0}, {385, top + 13, 0}, {388, top + 16, 8},  // button 2
                        });
                        ExpectText(x + 5, y + 4, "Confirmation", 15, 0);
                        ExpectText(319 - 60, y + 19, message, 15, 4);
                        ExpectText(253, top + 3, "  Yes  ", 14, 2);
                        ExpectText(329 + 20, top + 3, "No", 7, 0);
                      },
                      kEnter}});
  // clang-format on
  EXPECT_EQ(Confirm(message, YesNoButtons, 2), 1);
  EXPECT_EQ(script.Taken(), 1u);
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(ConfirmBox, KeysMoveTheHighlightAndAnswer) {
  struct Case {
    int count;
    std::vector<std::string> presses;  // one per wait; the last one answers
    uint8_t answer;
  };
  // clang-format off
  const Case cases[] = {
      {2, {kEnter}, 1},
      {2, {" "}, 1},
      {2, {kRight, kEnter}, 2},
      {2, {kRight, " "}, 2},
      {2, {kEsc}, 0},
      {2, {kRight, kEsc}, 0},
      {2, {kLeft, kEnter}, 1},                  // nothing left of the first
      {2, {kRight, kRight, kEnter}, 2},         // nothing right of the last
      {2, {kTab, kEnter}, 2},
      {2, {kTab, kTab, kEnter}, 1},             // Tab on the last goes to the first
      {5, {kRight, kRight, kRight, kRight, kEnter}, 5},
      {5, {kRight, kRight, kRight, kLeft, kEnter}, 3},
      {5, {kTab, kTab, kTab, kTab, kTab, kEnter}, 1},
      {2, {"a", std::string(kPressF1), kEnter}, 1},       // other keys do nothing
      {2, {kEsc + "x", kEnter}, 1},                       // Esc typed with another key is no Esc
      {2, {kEnter + kEnter, kRight, kEnter}, 2},          // neither are two Enters
      {2, {std::string(kPressRight) + "ab", kEnter}, 2},  // only the first two codes count
  };
  // clang-format on
  // Left edges of the buttons for 2 ("  Yes  ") and 5 (" Yes, all ") buttons.
  const std::vector<int> twoLeft = {253, 329}, fiveLeft = {79, 179, 279, 379, 479};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " buttons, " << c.presses.size() << " presses");
    const ButtonLabels& labels = c.count == 2 ? YesNoButtons : OverwriteButtons;
    const std::vector<int>& left = c.count == 2 ? twoLeft : fiveLeft;
    std::vector<WaitStep> steps;
    for (size_t i = 0; i < c.presses.size(); ++i) {
      steps.push_back({nullptr, c.presses[i]});
    }
    // Before the answering key, the answer's button is the highlighted one.
    if (c.answer != 0)
      steps.back().check = [&left, answer = c.answer] { ExpectHighlight(left, 245, answer); };
    WaitScript script(std::move(steps));
    EXPECT_EQ(Confirm("Go on?", labels, c.count), c.answer);
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_FALSE(CloseRequested());
  }
}

TEST_F(ConfirmBox, KeysTypedBeforeTheBoxOpensAreDropped) {
  HeadlessPushKeys(kEnter);
  WaitScript script({{nullptr, kRight}, {nullptr, kEnter}});
  EXPECT_EQ(Confirm("Go on?", YesNoButtons, 2), 2);
  EXPECT_EQ(script.Taken(), 2u);
}

TEST_F(ConfirmBox, AnsweringLeavesKeyStringAndTheDrawingStateAsTheyWere) {
  const DrawingState state = SetOddState();
  for (const std::string& answer : {kEnter, kEsc}) {
    KeyString() = std::string(kPressF8);
    WaitScript script({{nullptr, answer}});
    Confirm("Go on?", YesNoButtons, 2);
    EXPECT_EQ(KeyString(), kPressF8);
    ExpectState(state, CurrentState());
  }
}

TEST_F(ConfirmBox, ClosingTheWindowFromOutsideCancels) {
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  WaitScript script({{[] { RequestClose(); }, ""}});
  EXPECT_EQ(Confirm("Go on?", YesNoButtons, 2), 0);
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(ConfirmBox, ABoxTooLargeToSaveIsClearedToBlack) {
  // 130 characters: w = 8 x 132 + 9 = 1065, 1066 x 67 pixels do not fit 64 KB.
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  WaitScript script({{nullptr, kEsc}});
  EXPECT_EQ(Confirm(std::string(130, 'm'), YesNoButtons, 2), 0);
  EXPECT_EQ(ScreenCopy(), Blacked(before, 0, 206, 639, 272));
}

// The overwrite prompt over real files: a recording writer stands in for the
// copy or the conversion.
class Overwrite : public ScreenTest {
 protected:
  TempDrive drive;
  std::vector<std::string> written;
  bool writerSucceeds = true;
  TargetWriter writer = [this](std::string_view target) {
    written.emplace_back(target);
    return writerSucceeds;
  };
  void SetUp() override {
    ScreenTest::SetUp();
    for (const char* name : {"A.SCR", "B.SCR", "C.SCR", "PICTURE1.SCR"})
      drive.Write(name, {1, 2, 3});
    StartOverwriteBatch();
  }
};

TEST_F(Overwrite, PromptForATwelveCharacterNameIsWidenedByItsButtons) {
  // "File PICTURE1.SCR already exists. Overwrite?" has 44 characters (w 377);
  // five 80-pixel buttons need 5 x 80 + 4 x 20 + 25 = 505.
  const std::string message = "File PICTURE1.SCR already exists. Overwrite?";
  const int x = (639 - 505) / 2, y = 206, top = 245;
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  WaitScript script({{[&] {
                        ExpectPixels({{x, y, 30},
                                      {x + 504, y, 30},
                                      {x + 505, y + 1, 20},
                                      {x + 505, y + 66, 20},
                                      {x + 505 - 4, y + 40, 4}});
                        ExpectText(319 - 176, y + 19, message, 15, 4);
                        const std::vector<int> left = {79, 179, 279, 379, 479};
                        ExpectHighlight(left, top, 1);
                        ExpectPixels({{159, top + 13, 2},
                                      {160, top + 13, 8},
                                      {559, top + 13, 0},
                                      {562, top + 16, 8},
                                      {563, top + 16, 4}});
                        ExpectText(79 + 28, top + 3, "Yes", 14, 2);
                        ExpectText(179, top + 3, " Yes, all ", 7, 0);
                        ExpectText(279 + 24, top + 3, "Skip", 7, 0);
                        ExpectText(379 + 8, top + 3, "Skip all", 7, 0);
                        ExpectText(479 + 16, top + 3, "Cancel", 7, 0);
                      },
                      kEsc}});
  EXPECT_TRUE(OverwritePrompt(writer, "PICTURE1.SCR"));
  EXPECT_EQ(script.Taken(), 1u);
  // The saved image covered the whole widened box.
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(Overwrite, AnswersLastAcrossTheBatchAsGiven) {
  struct Case {
    const char* what;
    std::vector<std::string> targets;
    std::vector<std::string> presses;  // across the whole batch
    std::vector<std::string> written;
    std::vector<bool> existed;  // TargetExisted after each call
    uint8_t choice;             // OverwriteChoice at the end
  };
  const std::vector<std::string> three = {"A.SCR", "B.SCR", "C.SCR"};
  // clang-format off
  const Case cases[] = {
      {"Yes, all at the first", three, {kRight, kEnter}, three, {true, false, false}, 2},
      {"Skip all at the first", three, {kRight, kRight, kRight, kEnter}, {}, {true, true, true}, 4},
      {"Skip asks again", three,
       {kRight, kRight, kEnter, kRight, kRight, kEnter, kRight, kRight, kEnter},
       {}, {true, true, true}, 3},
      {"Yes asks again", three, {kEnter, kEnter, kEnter}, three, {true, true, true}, 1},
      {"Skip, Yes, then Yes, all", {"A.SCR", "B.SCR", "C.SCR", "PICTURE1.SCR"},
       {kRight, kRight, kEnter, kEnter, kRight, kEnter}, {"B.SCR", "C.SCR", "PICTURE1.SCR"},
       {true, true, true, false}, 2},
      {"a new target is written without a question", {"NEW.SCR", "A.SCR"}, {kEnter},
       {"NEW.SCR", "A.SCR"}, {false, true}, 1},
      {"after Yes, all a new target is written", {"A.SCR", "NEW.SCR"}, {kRight, kEnter},
       {"A.SCR", "NEW.SCR"}, {true, false}, 2},
      {"after Skip all a new target is written", {"A.SCR", "NEW.SCR", "B.SCR"},
       {kRight, kRight, kRight, kEnter}, {"NEW.SCR"}, {true, false, true}, 4},
      {"Esc ends the batch", three, {kEsc}, {}, {true}, 0},
      {"Cancel ends the batch", three, {kRight, kRight, kRight, kRight, kEnter}, {}, {true}, 5},
      {"names are looked up as the DOS services do", {"a.scr"}, {kEnter}, {"a.scr"}, {true}, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    written.clear();
    StartOverwriteBatch();
    std::vector<WaitStep> steps;
    for (const std::string& press : c.presses) steps.push_back({nullptr, press});
    WaitScript script(std::move(steps));
    std::vector<bool> existed;
    // A batch as the copy and the conversion run it.
    for (const std::string& target : c.targets) {
      EXPECT_TRUE(OverwritePrompt(writer, target));
      existed.push_back(TargetExisted());
      if (OverwriteBatchCancelled()) break;
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(existed, c.existed);
    EXPECT_EQ(OverwriteChoice(), c.choice);
    EXPECT_EQ(script.Taken(), script.Size()) << "questions asked too seldom";
    EXPECT_FALSE(CloseRequested()) << "questions asked too often";
  }
}

TEST_F(Overwrite, OnlyAFailedWriterGivesFalse) {
  writerSucceeds = false;
  EXPECT_FALSE(OverwritePrompt(writer, "NEW.SCR"));  // new target, writer fails
  {
    WaitScript script({{nullptr, kEnter}});
    EXPECT_FALSE(OverwritePrompt(writer, "A.SCR"));  // "Yes", writer fails
  }
  {
    WaitScript script({{nullptr, kRight + kRight + kEnter}});
    EXPECT_TRUE(OverwritePrompt(writer, "B.SCR"));  // "Skip": the writer never ran
  }
  EXPECT_EQ(written, (std::vector<std::string>{"NEW.SCR", "A.SCR"}));
}

TEST_F(Overwrite, ClosingTheWindowCancelsThePromptWithNothingWritten) {
  WaitScript script({{[] { RequestClose(); }, ""}});
  EXPECT_TRUE(OverwritePrompt(writer, "A.SCR"));
  EXPECT_TRUE(OverwriteBatchCancelled());
  EXPECT_TRUE(written.empty());
}

TEST_F(Overwrite, PictureWritersFitTheWriterType) {
  static int calls;
  calls = 0;
  bool (*pictureWriter)(std::string_view) = [](std::string_view) {
    ++calls;
    return true;
  };
  EXPECT_TRUE(OverwritePrompt(pictureWriter, "NEW.SCR"));
  EXPECT_EQ(calls, 1);
}

}  // namespace
