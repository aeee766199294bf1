// The mouse and dropped files in the file manager, the dialogs and the
// viewer, pushed into the headless backend as the window would queue them.
// Places are those of the 640x480 layout with the x1 preview: panel rows from
// y 49, 12 pixels apart, inside x 5-104 (left) and 534-633 (right); the key
// bar's labels from x 11, 8 pixels a column, at y 444-467; the x1 preview at
// (191, 143).
#include <gtest/gtest.h>

#include "panels/panel.h"
#include "platform/dos_unprivileged.h"
#include "panels/screen_checks.h"
#include "panels/view_state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "support/screen_text.h"
#include "support/script.h"
#include "support/temp_drive.h"
#include "ui/main_screen.h"

namespace {

constexpr int kLeftX = 50, kRightX = 580;
int RowY(int row) {
  return 49 + 12 * row + 6;
}
// The middle of key `label`'s first character on the key bar.
int KeyBarX(const std::string& label) {
  return 11 + 8 * static_cast<int>(kKeyBarKeys.find(label)) + 4;
}
constexpr int kKeyBarY = 456;

const Panel& Left() {
  return Panels()[0];
}
const Panel& Right() {
  return Panels()[1];
}
uint8_t PreviewPixel() {
  return GetPixel(191 + 20, 143 + 20);
}

ScriptStep Step(std::function<void()> check, PointerEvent event) {
  return {std::move(check), "", {std::move(event)}};
}

class Pointer : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    // Listed as "..", DIR, A.SCR, B.SCR, NOTE.TXT.
    drive.Write("SUB/A.SCR", SolidScr(2));
    drive.Write("SUB/B.SCR", SolidScr(4));
    drive.Write("SUB/NOTE.TXT", std::vector<uint8_t>(10, 'x'));
    std::filesystem::create_directories(drive.root / "SUB" / "DIR");
    ASSERT_EQ(DosChDir("C:\\SUB"), kDosOk);
  }
  TempDrive drive{true};
};

TEST_F(Pointer, ClicksAndTheWheelActAsTheirKeys) {
  const std::vector<ScriptStep> steps = {
      Step(nullptr, Click(kLeftX, RowY(2))),
      Step(
          [] {
            EXPECT_EQ(Left().cursor, 3);
            EXPECT_EQ(PreviewPixel(), kBaseCodeOf[2]);  // A.SCR previewed
          },
          Wheel(false)),
      Step(
          [] {
            EXPECT_EQ(Left().cursor, 4);
            EXPECT_EQ(PreviewPixel(), kBaseCodeOf[4]);
          },
          RightClick(kLeftX, RowY(2))),
      Step(
          [] {
            EXPECT_EQ(Left().Entry(3).selected, 1);  // as Ins: selected, cursor down
            EXPECT_EQ(Left().cursor, 4);
          },
          Wheel(true)),
      // A click on the other panel gives it the keyboard; on the frame, nothing.
      Step([] { EXPECT_EQ(Left().cursor, 3); }, Click(kRightX, RowY(3))),
      Step(
          [] {
            EXPECT_EQ(View().activePanel, 1);
            EXPECT_EQ(Right().cursor, 4);
          },
          Click(kRightX, 40)),
      Step([] { EXPECT_EQ(Right().cursor, 4); }, DoubleClick(kRightX, RowY(1))),
      Step([] { EXPECT_EQ(Right().path.View(), "C:\\SUB\\DIR"); }, Click(KeyBarX("F10"), kKeyBarY)),
      // F10 from the key bar ended the program: this step never runs.
      {[] { ADD_FAILURE() << "still running"; }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size() - 1);
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(Pointer, DialogButtonsAndRowsTakeClicks) {
  const std::vector<ScriptStep> steps = {
      // The right panel into DIR by keys, then back to the left one.
      {nullptr, std::string(kPressTab)},
      {nullptr, std::string(kPressDown)},
      {nullptr, std::string(kPressEnter)},
      {nullptr, std::string(kPressTab)},
      Step(nullptr, RightClick(kLeftX, RowY(2))),  // A.SCR selected
      Step(nullptr, Click(KeyBarX("F5"), kKeyBarY)),
      // The confirmation's "Yes" button (buttons at y 245, "  Yes  " from x 253).
      Step(nullptr, Click(270, 252)),
      Step([&] { EXPECT_TRUE(std::filesystem::exists(drive.root / "SUB" / "DIR" / "A.SCR")); },
           RightClick(kLeftX, RowY(3))),  // B.SCR selected
      // The Convert menu's second row, "to XPV" (rows from y 220, 12 apart).
      Step(nullptr, Click(KeyBarX("F4"), kKeyBarY)),
      Step(nullptr, Click(300, 238)),
      {[&] {
         EXPECT_TRUE(std::filesystem::exists(drive.root / "SUB" / "B.XPV") ||
                     std::filesystem::exists(drive.root / "SUB" / "DIR" / "B.XPV"));
       },
       std::string(kPressAltF1)},
      // The drive window: D: is the second row (rows from y 55, 12 apart).
      Step(nullptr, Click(30, 72)),
      {[] { EXPECT_EQ(Left().path.View(), "D:\\"); }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(Pointer, TheViewersWheelChangesTheScale) {
  const std::vector<ScriptStep> steps = {
      Step([] { EXPECT_EQ(View().screenSize, 1); }, Wheel(true)),
      Step([] { EXPECT_EQ(View().screenSize, 2); }, Click(10, 10)),  // no meaning here
      Step([] { EXPECT_EQ(View().screenSize, 2); }, Wheel(false)),
      {[] { EXPECT_EQ(View().screenSize, 1); }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"SUB/A.SCR"}, steps), steps.size());
}

// A dropped folder opens in the active panel; a dropped picture is shown in
// the viewer and the file manager comes back after it; anything else gives
// the error box. The title names what is shown by host names.
TEST_F(Pointer, DroppedFoldersAndPicturesAndTheTitle) {
  drive.Write(
      "SUB/DIR/\xC3\x84rger \xC3\xBC"
      "ber.scr",
      SolidScr(5));
  const std::string sub = (drive.root / "SUB").string();
  const std::string dash = " \u2014 ";
  const std::vector<ScriptStep> steps = {
      Step([&] { EXPECT_EQ(HeadlessWindowTitle(), "Velonyx" + dash + sub + dash + ".."); },
           Drop(sub + "/DIR")),
      {[&] {
         EXPECT_EQ(Left().path.View(), "C:\\SUB\\DIR");
         EXPECT_EQ(EntryName(Left(), 2), "__RGER~1.SCR");
       },
       std::string(kPressDown)},
      Step(
          [&] {
            EXPECT_EQ(HeadlessWindowTitle(), "Velonyx" + dash + sub + "/DIR" + dash +
                                                 "\xC3\x84rger \xC3\xBC"
                                                 "ber.scr");
          },
          Drop(sub + "/B.SCR")),
      {[&] {
         EXPECT_EQ(GetMaxX(), 639);
         EXPECT_EQ(GetPixel(320, 240), kBaseCodeOf[4]);  // the viewer, full screen
         EXPECT_EQ(HeadlessWindowTitle(), "Velonyx" + dash + sub + "/B.SCR");
       },
       std::string(kPressEsc)},
      Step(
          [] {
            EXPECT_EQ(Left().path.View(), "C:\\SUB\\DIR");  // back, where it was
            EXPECT_EQ(View().screenSize, 0);
            EXPECT_EQ(GetPixel(50, 300), 25);
          },
          Drop(sub + "/NOTE.TXT")),
      {[&] {
         EXPECT_EQ(ErrorBoxMessage(33), "Not a picture the viewer can show");
         EXPECT_EQ(HeadlessWindowTitle(), "Velonyx" + dash + sub + "/DIR" + dash +
                                              "\xC3\x84rger \xC3\xBC"
                                              "ber.scr");
       },
       std::string(kPressEnter)},
      // A dropped entry that names no local file (another host's) comes
      // with no path.
      Step(nullptr, Drop("")),
      {[] { EXPECT_EQ(ErrorBoxMessage(27), "Can't open what was dropped"); },
       std::string(kPressEnter)},
      {nullptr, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

// A dropped picture the user may not read (another user's) says it cannot be
// opened, not that it is no picture.
TEST_F(Pointer, ADroppedFileThatCannotBeReadCannotBeOpened) {
  const std::filesystem::path locked = drive.root / "SUB" / "LOCKED.SCR";
  drive.Write("SUB/LOCKED.SCR", SolidScr(3));
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  dos_test::RunUnprivileged(drive.base, [&] {
    const std::vector<ScriptStep> steps = {
        Step(nullptr, Drop(locked.string())),
        {[] { EXPECT_EQ(ErrorBoxMessage(27), "Can't open what was dropped"); },
         std::string(kPressEnter)},
        {nullptr, std::string(kPressEsc)},
    };
    EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
  });
}

// The preview hands the host name its read found to the title of its own
// command only: the next command's title looks the entry up again.
TEST_F(Pointer, TitleTakesThePreviewsHostNameForItsCommandOnly) {
  drive.Write("SUB/DIR/a rather long.scr", SolidScr(5));
  const std::filesystem::path dir = drive.root / "SUB" / "DIR";
  const std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressDown)},
      {nullptr, std::string(kPressEnter)},
      {nullptr, std::string(kPressDown)},  // onto the picture, previewed
      {[&] {
         EXPECT_EQ(HeadlessWindowTitle(),
                   "Velonyx \u2014 " + dir.string() + " \u2014 a rather long.scr");
         std::filesystem::rename(dir, drive.root / "SUB" / "MOVED");
       },
       "q"},  // no command: the title is looked up again, and its folder is gone
      {[&] {
         const std::string title = HeadlessWindowTitle();
         // The folder's last known host path, and the entry by its 8.3 name.
         EXPECT_EQ(title, "Velonyx \u2014 " + dir.string() + " \u2014 A_RATH~1.SCR");
       },
       std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(Pointer, TitleShowsNamesThatAreNoValidUtf8Replaced) {
  drive.Write("SUB/DIR/bad\xFF\x01.scr", SolidScr(1));
  const std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressDown)},
      {nullptr, std::string(kPressEnter)},
      {nullptr, std::string(kPressDown)},
      {[] {
         const std::string title = HeadlessWindowTitle();
         EXPECT_EQ(title.substr(title.size() - 13), "bad\uFFFD\uFFFD.scr");
       },
       std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

}  // namespace
