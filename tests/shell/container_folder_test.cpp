// Tapes in the running file manager, on real folders: a container is
// previewed as its first screen under its own tag, Enter opens it as a
// read-only folder of its screens, F5 takes screens out through the overwrite
// prompt, F4 converts them beside the container, and the commands that would
// change a container are refused. Positions are those of the 640x480 layout
// (x1 preview at (191, 143), x2 at (125, 47), tag at the right of the top strip).
#include <gtest/gtest.h>

#include "fileops/dialog_steps.h"
#include "panels/container_folder.h"
#include "panels/panel.h"
#include "panels/screen_checks.h"
#include "panels/view_state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "sample_containers.h"
#include "shell/slideshow.h"
#include "support/screen_text.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

const std::string kDown(kPressDown), kBackspace(kPressBackspace), kIns(kPressIns), kTab(kPressTab);

constexpr uint8_t kRed = kBaseCodeOf[2], kGreen = kBaseCodeOf[4],
                  kCyan = kBaseCodeOf[5], kYellow = kBaseCodeOf[6];

std::string CurrentDir() {
  std::string path;
  DosGetCurDir(0, path);
  return path;
}
Panel& Left() { return Panels()[0]; }
Panel& Right() { return Panels()[1]; }

std::vector<std::string> Listed(const Panel& panel) {
  std::vector<std::string> names;
  for (uint16_t i = 1; i <= panel.count; ++i) names.push_back(EntryName(panel, i));
  return names;
}

// The striped light red "UNKNOWN FORMAT" over the x1 preview.
void ExpectUnknownFormat() {
  const int top = (479 - 16) / 2;
  EXPECT_EQ(GetPixel(191, top + 1), 0);
  int red = 0;
  for (int y = top; y < top + 16; ++y)
    for (int x = 191; x < 191 + 256; ++x) red += GetPixel(x, y) == 12;
  EXPECT_GT(red, 100);
}

// An "Error!" box step of the script.
ScriptStep ErrorBox(const std::string& message) {
  return {[message] { ExpectErrorBox(message); }, kEnter};
}

// The question box at 640x480 shows `text`.
void ExpectQuestion(const std::string& text) {
  const int length = static_cast<int>(text.size());
  EXPECT_EQ(ScreenText(319 - 4 * length, (479 - 66) / 2 + 19, length, 15), text);
}

class ContainerFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    fs::create_directories(drive.root / "SUB");
    // Four screens: two of one name, one loading elsewhere, one without a header.
    drive.Write("SUB/Games.tap",
                Tap({CodeHeader("red", 6912, 16384), TapeBlock(0xFF, SolidScr(2)),
                     CodeHeader("noise", 6912, 32768), TapeBlock(0xFF, SolidScr(4)),
                     CodeHeader("noise", 6912, 16384), TapeBlock(0xFF, SolidScr(5)),
                     TapeBlock(0xFF, SolidScr(6))}));
    // A tape with a program and no screen.
    drive.Write("SUB/EMPTY.TAP", Tap({CodeHeader("prog", 7000, 23755), TapeBlock(0xFF, Bytes(7000, 1))}));
    ASSERT_EQ(DosChDir("C:\\SUB"), kDosOk);
  }
  TempDrive drive{true};
};

TEST_F(ContainerFolder, PreviewOpenStepThroughAndLeave) {
  const fs::path tape = drive.root / "SUB" / "Games.tap";
  std::vector<ScriptStep> steps = {
      {nullptr, kDown},
      {[] { ExpectUnknownFormat(); }, kDown},  // EMPTY.TAP: a container without a screen
      {[] {  // the tape previewed as its first screen, tagged "tap"
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
         ExpectGlyphs(639 - 24, 0, "tap", 27);
       },
       kEnter},
      {[&] {
         EXPECT_EQ(Listed(Left()),
                   (std::vector<std::string>{"..", "RED.SCR", "NOISE1.SCR", "NOISE2.SCR", "GAMES.SCR"}));
         EXPECT_TRUE(InContainer(Left()));
         EXPECT_EQ(CurrentDir(), "C:\\SUB");  // the folder holding it stays current
         EXPECT_EQ(PanelHostPath(Left()), tape);
         // The window title names the container and the entry in it.
         EXPECT_NE(HeadlessWindowTitle().find(tape.string()), std::string::npos)
             << HeadlessWindowTitle();
         EXPECT_EQ(Left().cursor, 1);
         EXPECT_TRUE(AreaHolds(191, 143, 1, 0, true));  // ".." shows black
         ExpectGlyphs(7, 52 + 12 * 1, "RED      SCR", 29);  // listed as pictures
       },
       kDown},
      {[] {
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
         ExpectGlyphs(639 - 24, 0, "scr", 27);
       },
       kDown},
      {[] { EXPECT_TRUE(AreaHolds(191, 143, 1, kGreen, true)); }, kDown},
      {[] { EXPECT_TRUE(AreaHolds(191, 143, 1, kCyan, true)); }, kEnter},  // x2 on a screen
      {[] { EXPECT_TRUE(AreaHolds(125, 47, 2, kCyan)); }, kDown},
      {[] { EXPECT_TRUE(AreaHolds(125, 47, 2, kYellow)); }, kEnter},
      {[] { EXPECT_TRUE(AreaHolds(191, 143, 1, kYellow, true)); }, std::string(kPressF2)},
      {[] {  // read again: the same screens, the cursor kept
         EXPECT_EQ(Left().count, 5);
         EXPECT_EQ(Left().cursor, 5);
       },
       kBackspace},
      {[] {
         EXPECT_FALSE(InContainer(Left()));
         EXPECT_EQ(Left().path.View(), "C:\\SUB");
         EXPECT_EQ(EntryName(Left(), Left().cursor), "GAMES.TAP");
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
       },
       kEnter},
      {[] { EXPECT_TRUE(InContainer(Left())); }, kEnter},  // Enter on ".." leaves too
      {[] {
         EXPECT_FALSE(InContainer(Left()));
         EXPECT_EQ(EntryName(Left(), Left().cursor), "GAMES.TAP");
       },
       std::string(kPressUp)},
      {nullptr, kEnter},  // on EMPTY.TAP Enter only switches the preview size
      {[] {
         EXPECT_FALSE(InContainer(Left()));
         EXPECT_EQ(View().screenSize, 1);
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(ContainerFolder, TakeOutConvertAndRefuseChanges) {
  const fs::path d = drive.d;
  TempDrive::WriteFile(d / "noise-1.scr", "old");
  const Bytes red = SolidScr(2), green = SolidScr(4);
  auto bytesOf = [](const fs::path& path) {
    const std::string text = TempDrive::ReadFile(path);
    return Bytes(text.begin(), text.end());
  };
  const std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressAltF2)},  // the right panel onto D:
      {nullptr, "d"},
      {nullptr, kDown},
      {nullptr, kDown},
      {nullptr, kEnter},  // into Games.tap
      {nullptr, kDown},
      {nullptr, kIns},  // RED.SCR and NOISE1.SCR selected
      {nullptr, kIns},
      {nullptr, std::string(kPressF5)},
      {[] { ExpectQuestion("Copy 2 selected file(s)?"); }, kEnter},
      // The existing file named as the panels show it.
      {[] { ExpectQuestion("File D:\\NOISE-1.SCR already exists. Overwrite?"); }, kEnter},
      {[&] {
         EXPECT_EQ(bytesOf(d / "red.scr"), red);
         EXPECT_EQ(bytesOf(d / "noise-1.scr"), green);
         EXPECT_EQ(Left().selectedCount, 0);
         EXPECT_EQ(Right().count, 2);  // listed anew
         EXPECT_EQ(CurrentDir(), "C:\\SUB");
       },
       std::string(kPressF6)},
      ErrorBox("A container is read-only"),
      {nullptr, std::string(kPressF7)},
      ErrorBox("A container is read-only"),
      {nullptr, std::string(kPressF8)},
      ErrorBox("A container is read-only"),
      {nullptr, std::string(kPressDel)},
      ErrorBox("A container is read-only"),
      {[&] {  // nothing changed on disk
         EXPECT_TRUE(fs::exists(drive.root / "SUB" / "Games.tap"));
         EXPECT_EQ(Left().count, 5);
       },
       kIns},  // NOISE2.SCR, cursor on GAMES.SCR
      {nullptr, std::string(kPressF4)},
      {nullptr, kEnter},  // to BMP
      {[&] {
         // Named after the screen's 8.3 name in the container.
         EXPECT_EQ(fs::file_size(drive.root / "SUB" / "NOISE2.BMP"), 24694u);
         EXPECT_EQ(Left().count, 5);  // the container's list is unchanged
         EXPECT_TRUE(InContainer(Left()));
       },
       kTab},
      {nullptr, kIns},  // a file of D: selected, F5 towards the container
      {nullptr, std::string(kPressF5)},
      ErrorBox("Can't copy into a container"),
      {[&] { EXPECT_EQ(Left().count, 5); }, kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(ContainerFolder, F9ShowsTheScreensAndARemovedContainerStillGivesThem) {
  const fs::path tape = drive.root / "SUB" / "Games.tap";
  const fs::path d = drive.d;
  const std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressAltF2)},
      {nullptr, "d"},
      {nullptr, kDown},
      {nullptr, kDown},
      {nullptr, kEnter},
      {nullptr, std::string(kPressF9)},  // ".." passed over, RED.SCR held
      {[] {
         EXPECT_EQ(ScreenText(16, 0, 14, kCountdownColour), "Timer = 3");
         EXPECT_EQ(EntryName(Left(), Left().cursor), "RED.SCR");
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
         // A screen has no file of its own: the title names the tape and the screen.
         EXPECT_TRUE(HeadlessWindowTitle().ends_with("/SUB/Games.tap \u2014 RED.SCR"))
             << HeadlessWindowTitle();
       },
       kEsc},
      {[&] {
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
         fs::remove(tape);  // gone behind the program's back
       },
       std::string(kPressDown)},
      {nullptr, kIns},  // NOISE1.SCR
      {nullptr, std::string(kPressF5)},
      {nullptr, kEnter},
      {[&] {
         const Bytes green = SolidScr(4);
         EXPECT_TRUE(TempDrive::ReadFile(d / "noise-1.scr") == std::string(green.begin(), green.end()));
       },
       std::string(kPressF2)},
      {[] {  // read again: the container is gone, its folder is listed
         EXPECT_FALSE(InContainer(Left()));
         EXPECT_EQ(Left().path.View(), "C:\\SUB");
         EXPECT_EQ(Left().count, 2);
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

}  // namespace
