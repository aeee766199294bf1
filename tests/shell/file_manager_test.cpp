// The file manager driven by scripted keys through the headless backend, on
// real folders: the screen it starts with, the preview of each kind of entry,
// the two preview sizes, directories, drives, options, modes and the keys
// that end it. Positions are those of the 640x480 layout: panels at x 0 and
// 529 from y 35, rows 12 pixels apart from y 49, the x1 preview at (191, 143),
// the x2 preview at (125, 47) or (2, 47).
#include <gtest/gtest.h>

#include "panels/panel.h"
#include "panels/screen_checks.h"
#include "panels/view_state.h"
#include "picture/options.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "shell/program.h"
#include "support/script.h"
#include "support/temp_drive.h"
#include "ui/main_screen.h"

namespace {

const std::string kEsc(kPressEsc);
const std::string kDown(kPressDown);
const std::string kUp(kPressUp);
const std::string kEnter(kPressEnter);
const std::string kTab(kPressTab);
const std::string kBackspace(kPressBackspace);

constexpr uint8_t kRed = kBaseCodeOf[2];
constexpr uint8_t kGreen = kBaseCodeOf[4];
constexpr int kRowTop = 49;  // row 0's bar; row k at 49 + 12k

std::string CurrentDir() {
  std::string path;
  DosGetCurDir(0, path);
  return path;
}

const Panel& Left() {
  return Panels()[0];
}
const Panel& Right() {
  return Panels()[1];
}

// The striped caption: every other row through it black, the rest showing it
// in light red, at (x0, y0) and `scale`.
void ExpectUnknownFormat(int x0, int scale) {
  const int height = 8 * (scale + 1), top = (479 - height) / 2;
  for (int k = 0; k <= height / 2; ++k)
    for (int x = x0; x < x0 + 256 * scale; ++x)
      ASSERT_EQ(GetPixel(x, top + 1 + 2 * k), 0) << "stripe " << k;
  int red = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = x0; x < x0 + 256 * scale; ++x) red += GetPixel(x, y) == 12;
  EXPECT_GT(red, 100);
}

bool TopStripBlack() {
  for (int y = 0; y <= 8; ++y)
    for (int x = 0; x <= 639; ++x)
      if (GetPixel(x, y) != 0) return false;
  return true;
}

class FileManager : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    std::filesystem::create_directories(drive.root / "SUB" / "DIR");
    drive.Write("SUB/DIR/X.SCR", SolidScr(5));
    drive.Write("SUB/A.SCR", SolidScr(2));
    drive.Write("SUB/B.SCR", SolidScr(4));
    drive.Write("SUB/BAD.BMP", std::vector<uint8_t>(24694, 7));  // a picture size, no BMP
    drive.Write("SUB/NOTE.TXT", std::vector<uint8_t>(100, 'x'));
    ASSERT_EQ(DosChDir("C:\\SUB"), kDosOk);
  }
  TempDrive drive;
};

TEST_F(FileManager, StartsWithBothPanelsTheOptionsAndTheKeyBarButNoPicture) {
  std::vector<ScriptStep> steps = {
      {[] {
         EXPECT_EQ(GetMaxX(), 639);
         EXPECT_EQ(Left().count, 6);
         EXPECT_EQ(Right().count, 6);
         for (int x : {0, 529}) {
           ExpectGlyphs(x + 5, 39, "Files", 15);
           EXPECT_EQ(GetPixel(x + 50, 300), 25) << x;             // the list background
           ExpectGlyphs(x + 7, 52 + 12 * 2, "A        SCR", 29);  // a picture's grey
           ExpectGlyphs(x + 7, 52 + 12 * 5, "NOTE     TXT", 0);
         }
         EXPECT_EQ(GetPixel(5, kRowTop + 1), 3);  // the cursor on ".."
         EXPECT_EQ(GetPixel(534, kRowTop + 1), 25);
         EXPECT_TRUE(AreaHolds(191, 143, 1, 0, true));
         EXPECT_TRUE(TopStripBlack());
         // Information panel: 70 columns centred on x 319, top at y 19.
         const std::string values = InfoValueLine();
         std::string shown;
         for (size_t col = 0; col < 70; ++col) {
           char c = values[col];
           uint8_t colour = 15;
           if (kInfoLabels[col] != ' ') c = kInfoLabels[col], colour = 30;
           if (kInfoHotLetters[col] != ' ') c = kInfoHotLetters[col], colour = 10;
           ExpectShadowedText(39 + 8 * static_cast<int>(col), 19, std::string(1, c), colour, 25);
           shown += c;
         }
         EXPECT_EQ(shown, "Attr:ON   Flash:STD   Bright:ON   Color:ON   Inverse:OFF  XPicMode:XPC");
         // Key bar: 77 columns centred on x 319, top at y 452.
         for (size_t col = 0; col < kKeyBarKeys.size(); ++col) {
           const bool key = kKeyBarKeys[col] != ' ';
           ExpectShadowedText(11 + 8 * static_cast<int>(col), 452,
                              std::string(1, key ? kKeyBarKeys[col] : kKeyBarWords[col]),
                              key ? 10 : 30, 25);
         }
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(FileManager, MovingTheCursorPreviewsEachKindOfEntry) {
  std::vector<ScriptStep> steps = {
      {nullptr, kDown},
      {[] {  // DIR: black
         EXPECT_TRUE(AreaHolds(191, 143, 1, 0, true));
         EXPECT_EQ(GetPixel(5, kRowTop + 1), 25);
         EXPECT_EQ(GetPixel(5, kRowTop + 12 + 1), 3);
       },
       kDown},
      {[] {  // A.SCR at x1 between the panels, its tag above the right panel
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
         ExpectGlyphs(639 - 24, 0, "scr", 27);
       },
       kDown},
      {[] { EXPECT_TRUE(AreaHolds(191, 143, 1, kGreen, true)); }, kDown},
      {[] { ExpectUnknownFormat(191, 1); }, kDown},  // BAD.BMP: a picture size, not a picture
      {[] { ExpectUnknownFormat(191, 1); }, kEnter},  // NOTE.TXT, then x2
      {[] { ExpectUnknownFormat(125, 2); }, kUp},
      {[] { ExpectUnknownFormat(125, 2); }, kUp},
      {[] { EXPECT_TRUE(AreaHolds(125, 47, 2, kGreen)); }, kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(FileManager, EnterOnAFileSwitchesThePreviewSizeAndTabMovesItOverThePanelLeft) {
  std::vector<ScriptStep> steps = {
      {nullptr, kDown},
      {nullptr, kDown},
      {[] { EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true)); }, kEnter},
      {[] {
         EXPECT_EQ(View().screenSize, 1);
         EXPECT_TRUE(AreaHolds(125, 47, 2, kRed));
         EXPECT_EQ(GetPixel(125, 48), 0);   // the rows between picture rows
         EXPECT_EQ(GetPixel(638, 300), 0);  // the right panel blanked
         EXPECT_EQ(GetPixel(600, 440), 0);
       },
       kTab},
      {[] {  // the right panel's ".." at x2 over the left panel
         EXPECT_EQ(View().activePanel, 1);
         EXPECT_EQ(View().previewX, 2);
         EXPECT_TRUE(AreaHolds(2, 47, 2, 0, true));
         EXPECT_EQ(GetPixel(0, 300), 0);
         EXPECT_EQ(GetPixel(50, 440), 0);
         EXPECT_EQ(GetPixel(600, 300), 25);
         EXPECT_EQ(GetPixel(534, kRowTop + 1), 3);
         EXPECT_TRUE(TopStripBlack());  // the tag erased, the new one blank
       },
       kTab},
      {[] {
         EXPECT_EQ(View().previewX, 125);
         EXPECT_TRUE(AreaHolds(125, 47, 2, kRed));
         EXPECT_EQ(Left().cursor, 3);  // kept while the other panel was used
         ExpectGlyphs(639 - 24, 0, "scr", 27);
       },
       kEnter},
      {[] {
         EXPECT_EQ(View().screenSize, 0);
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
         EXPECT_EQ(GetPixel(600, 300), 25);          // the right panel drawn again,
         EXPECT_EQ(GetPixel(534, kRowTop + 1), 25);  // without its cursor bar
         EXPECT_EQ(GetPixel(125, 143), 0);           // the large preview cleared
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(FileManager, DirectoriesFollowTheActivePanelAndParentPutsTheCursorOnTheOneLeft) {
  std::filesystem::create_directories(drive.root / "MANY");
  for (int i = 0; i < 40; ++i)
    std::filesystem::create_directories(drive.root / "MANY" / ("D" + std::to_string(10 + i)));
  std::vector<ScriptStep> steps = {
      {nullptr, kDown},
      {nullptr, kEnter},
      {[] {
         EXPECT_EQ(Left().path.View(), "C:\\SUB\\DIR");
         EXPECT_EQ(CurrentDir(), "C:\\SUB\\DIR");
         EXPECT_EQ(Left().cursor, 1);
         EXPECT_EQ(EntryName(Left(), 1), "..");
       },
       kTab},
      {[] { EXPECT_EQ(CurrentDir(), "C:\\SUB"); }, kTab},
      {[] { EXPECT_EQ(CurrentDir(), "C:\\SUB\\DIR"); }, kEnter},  // Enter on ".."
      {[] {
         EXPECT_EQ(Left().path.View(), "C:\\SUB");
         EXPECT_EQ(Left().cursor, 2);  // on DIR
         EXPECT_EQ(GetPixel(5, kRowTop + 12 + 1), 3);
       },
       kBackspace},
      {[] {
         EXPECT_EQ(Left().path.View(), "C:\\");
         EXPECT_EQ(EntryName(Left(), Left().cursor), "SUB");
       },
       kBackspace},  // at the root: nothing
      {[] { EXPECT_EQ(Left().path.View(), "C:\\"); }, kUp},
      {nullptr, kEnter},  // into MANY: "..", D10 .. D49
      {nullptr, std::string(kPressPgDn)},
      {nullptr, std::string(kPressPgDn)},
      {[] { EXPECT_EQ(EntryName(Left(), Left().cursor), "D49"); }, kEnter},
      {[] { EXPECT_EQ(CurrentDir(), "C:\\MANY\\D49"); }, kBackspace},
      {[] {
         EXPECT_EQ(Left().cursor, 41);
         EXPECT_EQ(Left().topIndex, 41 - 16);  // re-centred beyond the first page
         EXPECT_EQ(GetPixel(5, kRowTop + 16 * 12 + 1), 3);
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
  EXPECT_EQ(CurrentDir(), "C:\\SUB");  // the start directory again
}

class FileManagerTwoDrives : public FileManager {
 protected:
  void SetUp() override {
    FileManager::SetUp();
    std::filesystem::create_directories(drive.root / "D");
    drive.Write("D/D.SCR", SolidScr(4));
    DosSetDrives({{'C', drive.root}, {'D', drive.root / "D"}}, 'C');
    ASSERT_EQ(DosChDir("C:\\SUB"), kDosOk);
  }
};

TEST_F(FileManagerTwoDrives, DriveWindowChoosesByCursorOrLetterAndEscLeavesThePanel) {
  // The window: (6, 50)-(70, 84) in colour 34, drive i's bar from y 55 + 12(i-1).
  std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressAltD)},
      {[] {
         EXPECT_EQ(GetPixel(8, 52), 34);
         EXPECT_EQ(GetPixel(12, 56), 0);  // C: highlighted
         ExpectGlyphs(33, 58, "C:", 15);
         EXPECT_EQ(GetPixel(12, 70), 34);
         ExpectGlyphs(33, 70, "D:", 15);
       },
       kDown},
      {[] {
         EXPECT_EQ(GetPixel(12, 56), 34);
         EXPECT_EQ(GetPixel(12, 70), 0);
       },
       kDown},  // already the last: stays
      {[] { EXPECT_EQ(GetPixel(12, 70), 0); }, kEnter},
      {[] {
         EXPECT_EQ(Left().path.View(), "D:\\");
         EXPECT_EQ(CurrentDir(), "D:\\");
         EXPECT_EQ(EntryName(Left(), 1), "D.SCR");
         EXPECT_EQ(GetPixel(8, 75), 25);  // the window is gone
         EXPECT_EQ(GetPixel(5, kRowTop + 1), 3);
       },
       std::string(kPressAltD)},
      {nullptr, "c"},  // a letter chooses at once: C: in its own current directory
      {[] {
         EXPECT_EQ(Left().path.View(), "C:\\SUB");
         EXPECT_EQ(Left().count, 6);
       },
       std::string(kPressAltD)},
      {nullptr, kEsc},  // closes the window only
      {[] {
         EXPECT_EQ(Left().path.View(), "C:\\SUB");
         EXPECT_EQ(GetPixel(8, 75), 25);
       },
       std::string(kPressAltF2)},  // the right panel's window, left panel active
      {nullptr, "d"},
      {[] {
         EXPECT_EQ(Right().path.View(), "D:\\");
         EXPECT_EQ(CurrentDir(), "C:\\SUB");         // still the active panel's
         EXPECT_EQ(GetPixel(534, kRowTop + 1), 25);  // no cursor bar on the right
       },
       kEnter},  // on ".." of the left panel: C:\ ...
      {nullptr, kTab},
      {[] { EXPECT_EQ(CurrentDir(), "D:\\"); }, std::string(kPressAltF1)},
      {nullptr, "c"},
      {[] {
         EXPECT_EQ(Left().path.View(), "C:\\");  // C:'s current directory
         EXPECT_EQ(CurrentDir(), "D:\\");
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
  EXPECT_EQ(CurrentDir(), "C:\\SUB");
}

TEST_F(FileManagerTwoDrives, CoveredPanelGetsNoDriveWindow) {
  std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressAltF2)},  // x2 at 640x480: the right panel is covered
      {[] {
         EXPECT_EQ(Right().path.View(), "C:\\SUB");
         EXPECT_EQ(GetPixel(600, 52), 0);
         EXPECT_EQ(CurrentDir(), "C:\\SUB");
       },
       std::string(kPressAltF1)},
      {nullptr, "d"},
      {[] {
         EXPECT_EQ(Left().path.View(), "D:\\");
         EXPECT_EQ(CurrentDir(), "D:\\");
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({}, steps), steps.size());
}

std::array<uint8_t, 3> Entry(int index) {
  PaletteBytes p;
  DacReadAll(p);
  return {p[3 * index], p[3 * index + 1], p[3 * index + 2]};
}

TEST_F(FileManager, OptionKeysRedrawTheValuesAndModeKeysTheWholeScreen) {
  auto scribble = [] { PutPixel(191, 143, 99); };
  std::vector<ScriptStep> steps = {
      {nullptr, kDown},
      {nullptr, kDown},
      {scribble, "a"},
      {[] {
         EXPECT_EQ(Options().attr, 0);
         EXPECT_TRUE(AreaHolds(191, 143, 1, kBaseCodeOf[0], true));  // black ink, reloaded
         ExpectShadowedText(39 + 8 * 5, 19, "OFF", 15, 25);
         PutPixel(191, 143, 99);
       },
       "B"},
      {[] {
         EXPECT_EQ(GetPixel(191, 143), 99);  // palette only
         EXPECT_EQ(Entry(0x7F), (std::array<uint8_t, 3>{49, 49, 49}));
         ExpectShadowedText(39 + 8 * 29, 19, "OFF", 15, 25);
       },
       "z"},                                              // a letter without a meaning: no preview
      {[] { EXPECT_EQ(GetPixel(191, 143), 99); }, "ab"},  // two keys together: nothing
      {[] {
         EXPECT_EQ(Options().attr, 0);
         EXPECT_EQ(GetPixel(191, 143), 99);
       },
       "a\x1b"
       "b"},  // three codes: the first acts
      {[] {
         EXPECT_EQ(Options().attr, 1);
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
       },
       "f"},
      {[] { EXPECT_EQ(Options().flash, 2); }, "+"},
      {[] {
         EXPECT_EQ(GetMaxX(), 799);
         EXPECT_EQ(Right().x, 689);
         EXPECT_TRUE(AreaHolds(271, 203, 1, kRed, true));
         EXPECT_EQ(Entry(0x7F), (std::array<uint8_t, 3>{49, 49, 49}));  // the palette kept
         EXPECT_EQ(GetPixel(5, kRowTop + 2 * 12 + 1), 3);
         ExpectGlyphs(689 + 5, 39, "Files", 15);
       },
       "+"},
      {[] { PutPixel(383, 287, 99); }, "+"},  // 1024x768 already: only the preview
      {[] {
         EXPECT_EQ(GetMaxX(), 1023);
         EXPECT_TRUE(AreaHolds(383, 287, 1, kRed, true));
       },
       "-"},
      {nullptr, "-"},
      {[] {
         EXPECT_EQ(GetMaxX(), 639);
         PutPixel(191, 143, 99);
       },
       "-"},
      {[] {
         EXPECT_TRUE(AreaHolds(191, 143, 1, kRed, true));
         PutPixel(191, 143, 99);
       },
       "F"},  // 128c to OFF: decoded again
      {[] {
         EXPECT_EQ(Options().flash, 0);
         EXPECT_EQ(GetPixel(191, 143), kRed);
         PutPixel(191, 143, 99);
         ExpectShadowedText(39 + 8 * 16, 19, "OFF ", 15, 25);
       },
       "f"},  // OFF to STD: only the palette swaps start
      {[] {
         EXPECT_EQ(Options().flash, 1);
         EXPECT_EQ(GetPixel(191, 143), 99);
         ExpectShadowedText(39 + 8 * 16, 19, "STD ", 15, 25);
       },
       kEsc},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(FileManager, EscF10AndAltXEndWithTheBannerAndTheStartDirectory) {
  for (const std::string& quit : {kEsc, std::string(kPressF10), std::string(kPressAltX)}) {
    HeadlessReset();
    ASSERT_EQ(DosChDir("C:\\SUB"), kDosOk);
    std::vector<ScriptStep> steps = {
        {nullptr, kEsc + kEsc},  // read together: not the quit key
        {nullptr, kDown},
        {nullptr, kEnter},  // into DIR
        {[] { EXPECT_EQ(CurrentDir(), "C:\\SUB\\DIR"); }, quit},
        {[] { ADD_FAILURE() << "still running"; }, ""},
    };
    std::string output;
    EXPECT_EQ(RunScript({"/s1"}, steps, &output), 4u);
    EXPECT_EQ(output.substr(0, 13), "Velonyx v1.7\n");
    EXPECT_FALSE(GraphicsActive());
    EXPECT_EQ(CurrentDir(), "C:\\SUB");
  }
}

}  // namespace
