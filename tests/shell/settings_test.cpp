// The settings a run leaves for the next: written at the end, used at the next
// start, beaten by the command line; a file that cannot be used gives the
// defaults and one line on the error output.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include "panels/panel.h"
#include "panels/screen_checks.h"
#include "panels/view_state.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "shell/remembered.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    drive.Write("SUB/A.SCR", SolidScr(2));
    std::filesystem::create_directories(drive.root / "SUB" / "DIR");
    file = (drive.base / "config" / "velonyx" / "settings").string();
    SetSettingsFile(file);
  }
  void TearDown() override { SetSettingsFile(""); }

  // What a start from the drive's root shows first: the options, the mode,
  // both panels' folders; and what went to the error output.
  struct Start {
    int attr = -1, flash = -1, maxX = -1;
    std::string left, right, errors;
  };
  Start StartWith(const std::vector<std::string>& args) {
    HeadlessReset();
    DosChDir("C:\\");
    Start start;
    ::testing::internal::CaptureStderr();
    RunScript(args, {{[&] {
                        start.attr = Options().attr;
                        start.flash = Options().flash;
                        start.maxX = GetMaxX();
                        start.left = Panels()[0].path.View();
                        start.right = Panels()[1].path.View();
                      },
                      std::string(kPressEsc)}});
    start.errors = ::testing::internal::GetCapturedStderr();
    return start;
  }

  TempDrive drive;
  std::string file;
};

TEST_F(Settings, ARunLeavesItsSettingsForTheNextAndTheCommandLineWins) {
  // Missing: the defaults, nothing said.
  Start start = StartWith({});
  EXPECT_EQ(start.attr, 1);
  EXPECT_EQ(start.errors, "");
  // Attr off, FLASH to 128 colours, 800x600, the right panel into SUB\DIR.
  const std::vector<ScriptStep> steps = {
      {nullptr, "a"},
      {nullptr, "f"},
      {nullptr, "+"},
      {nullptr, std::string(kPressTab)},
      {nullptr, std::string(kPressDown)},
      {nullptr, std::string(kPressEnter)},
      {nullptr, std::string(kPressDown)},
      {nullptr, std::string(kPressEnter)},
      {nullptr, std::string(kPressEsc)},
  };
  HeadlessReset();
  DosChDir("C:\\");
  RunScript({}, steps);
  const std::string text = TempDrive::ReadFile(file);
  EXPECT_NE(text.find("\nattr=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nvideo=2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nright=" + (drive.root / "SUB" / "DIR").string() + "\n"), std::string::npos)
      << text;

  start = StartWith({});
  EXPECT_EQ(start.attr, 0);
  EXPECT_EQ(start.flash, 2);
  EXPECT_EQ(start.maxX, 799);
  EXPECT_EQ(start.left, "C:\\");
  EXPECT_EQ(start.right, "C:\\SUB\\DIR");
  // The command line wins: the mode, and the folder for the left panel.
  start = StartWith({"/v1", (drive.root / "SUB").string()});
  EXPECT_EQ(start.maxX, 639);
  EXPECT_EQ(start.left, "C:\\SUB");
  EXPECT_EQ(start.right, "C:\\SUB\\DIR");
  // A remembered folder that is gone: the start folder instead.
  std::filesystem::remove_all(drive.root / "SUB" / "DIR");
  start = StartWith({});
  EXPECT_EQ(start.right, "C:\\");
  EXPECT_EQ(start.errors, "");
}

TEST_F(Settings, AFileThatCannotBeUsedGivesTheDefaultsAndOneLine) {
  const std::string valid =
      "# velonyx settings 1\nattr=0\nflash=1\nbright=1\ncolor=1\n"
      "inverse=0\npicmode=1\nscale=2\nvideo=1\nslidedelay=3\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no header", valid.substr(21)},
      {"out of range", valid + "video=4\n"},
      {"duplicate key", valid + "attr=1\n"},
      {"unknown key", valid + "colour=1\n"},
      {"a key missing", "# velonyx settings 1\nattr=0\n"},
      {"not a number", valid.substr(0, valid.size() - 2) + "x\n"},
      {"relative folder", valid + "left=zx\n"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
  };
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDrive::WriteFile(file, c.text);
    const Start start = StartWith({});
    EXPECT_EQ(start.attr, 1);
    EXPECT_EQ(start.maxX, 639);
    EXPECT_EQ(std::count(start.errors.begin(), start.errors.end(), '\n'), 1) << start.errors;
    EXPECT_NE(start.errors.find("settings"), std::string::npos) << start.errors;
  }
  // Each was left as it was, for the user to mend.
  EXPECT_EQ(TempDrive::ReadFile(file), cases[std::size(cases) - 1].text);
  // Unreadable (here: a folder in its place): the same, and the run goes on.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  const Start start = StartWith({});
  EXPECT_EQ(start.attr, 1);
  EXPECT_EQ(std::count(start.errors.begin(), start.errors.end(), '\n'), 1) << start.errors;
  // A valid file is taken as it stands.
  std::filesystem::remove_all(file);
  TempDrive::WriteFile(file, valid);
  EXPECT_EQ(StartWith({}).attr, 0);
}

}  // namespace
