// The command line: options, the ways to run, the usage text and messages.
#include <gtest/gtest.h>

#include "panels/view_state.h"
#include "picture/options.h"
#include "platform/cmdline.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/headless.h"
#include "platform/test_hooks.h"
#include "sample_pictures.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "panels/panel.h"
#include "picture/engine.h"
#include "platform/keys.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

struct OptionCase {
  std::vector<std::string> args;
  RunKind kind;
  int16_t videoMode;
  uint8_t screenSize;
  int16_t slideDelay;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    drive.Write("pic.scr", TestCardScr());
    std::filesystem::create_directory(drive.root / "sub");
  }
  TempDrive drive;
};

TEST_F(CommandLine, OptionsAndWaysToRun) {
  // clang-format off
  const OptionCase cases[] = {
      {{},                         RunKind::FileManager, 2, 1, 3},
      {{"/?"},                     RunKind::Usage,       2, 1, 3},
      {{"--help"},                 RunKind::Usage,       2, 1, 3},
      {{"-h"},                     RunKind::Usage,       2, 1, 3},
      {{"--version"},              RunKind::Version,     2, 1, 3},
      {{"/S4"},                    RunKind::FileManager, 2, 3, 3},
      {{"/v3", "/s1"},             RunKind::FileManager, 4, 0, 3},
      {{"/v0", "/v4", "/s0", "/s5", "/vx"}, RunKind::FileManager, 2, 1, 3},
      {{"/v3", "/v12"},            RunKind::FileManager, 2, 1, 3},   // one digit only
      {{"/v2", "/V1"},             RunKind::FileManager, 2, 1, 3},   // later wins
      {{"/t0"},                    RunKind::FileManager, 2, 1, 0},
      {{"/t-5"},                   RunKind::FileManager, 2, 1, -5},
      {{"/t"},                     RunKind::FileManager, 2, 1, 3},
      {{"/tabc"},                  RunKind::FileManager, 2, 1, 3},
      {{"/t$A"},                   RunKind::FileManager, 2, 1, 10},
      {{"/t70"},                   RunKind::FileManager, 2, 1, 70},
      {{"/t  7"},                  RunKind::FileManager, 2, 1, 7},
      {{"/t7 "},                   RunKind::FileManager, 2, 1, 3},
      {{"/t99999"},                RunKind::FileManager, 2, 1, 3},
      {{"/q", "/"},                RunKind::FileManager, 2, 1, 3},
      {{"/s2", "/?"},              RunKind::FileManager, 2, 1, 3},   // "/?" only counts first
      {{"pic.scr"},                RunKind::Viewer,      2, 1, 3},
      {{"PIC.SCR", "/s3", "/v2"},  RunKind::Viewer,      3, 2, 3},
      {{"pic.scr", "/w"},          RunKind::Slideshow,   2, 1, 3},
      {{"/W", "pic.scr"},          RunKind::Slideshow,   2, 1, 3},
      {{"/s1", "pic.scr"},         RunKind::FileManager, 2, 0, 3},
      {{"nosuch.scr"},             RunKind::NotFound,    2, 1, 3},
      {{"sub"},                    RunKind::FileManagerInFolder, 2, 1, 3},
      {{"/w", "sub"},              RunKind::Slideshow,   2, 1, 3},
      {{"--help", "pic.scr"},      RunKind::Usage,       2, 1, 3},
      {{"pic.scr", "-x"},          RunKind::UnknownOption, 2, 1, 3},
      {{"--", "-x"},               RunKind::NotFound,    2, 1, 3},
  };
  // clang-format on
  for (const OptionCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Shell() = ShellSettings{};
    View() = ViewState{};
    SetCommandLine(c.args);
    std::string missing;
    EXPECT_EQ(ProcessCommandLine(missing), c.kind);
    EXPECT_EQ(Shell().videoMode, c.videoMode);
    EXPECT_EQ(View().screenSize, c.screenSize);
    EXPECT_EQ(Shell().slideDelay, c.slideDelay);
    if (c.kind == RunKind::NotFound) {
      EXPECT_EQ(missing, c.args.back());
    }
    DosChDir("C:\\");
  }
}

// What the run wrote to the console's standard output; with `errors`, what it
// wrote to the error output through the console is kept there, else it must
// write nothing there.
std::string RunAndCapture(const std::vector<std::string>& args, int exitCode = 0,
                          std::string* errors = nullptr) {
  std::string out, err;
  ConsoleTakeText();
  ConsoleSetCapture(&out);
  ConsoleSetErrorCapture(&err);
  EXPECT_EQ(RunProgram(args), exitCode);
  ConsoleSetCapture(nullptr);
  ConsoleSetErrorCapture(nullptr);
  if (errors)
    *errors = err;
  else
    EXPECT_EQ(err, "");
  return out;
}

std::string Banner() {
  std::string out;
  ConsoleTakeText();
  PrintBanner();
  return ConsoleTakeText();
}

TEST_F(CommandLine, UsageTextIsLaidOutByColumns) {
  // The banner: the title, the 80-character credit line, and the empty row
  // its wrap leaves, which the usage text writes over.
  const std::string banner = Banner();
  ASSERT_EQ(banner.size(), 13u + 81u + 1u);
  EXPECT_EQ(banner.substr(0, 13), "Velonyx v1.7\n");
  EXPECT_EQ(banner.substr(93), "\n\n");
  const std::string credit = banner.substr(13, 80);

  const std::string expected = "Velonyx v1.7\n" + credit + "\n" +
                               "USAGE: velonyx.exe [<filename.ext>] [keys]\n"
                               "KEYS:  /w  - SlideShow in current directory\n"
                               "       /tN - Time delay in SlideShow mode (default N=3)\n"
                               "       /vN - Set video mode N=1..3 (default N=1)\n"
                               "             N=1  640x480x256\n"
                               "             N=2  800x600x256\n"
                               "             N=3 1024x768x256\n"
                               "       /sN - Set screen size N=1..4 (default N=2)\n"
                               "             In SlideShow mode work only 1 & 2\n"
                               "\n";
  EXPECT_EQ(RunAndCapture({"/?"}), expected);
  // --help prints the same text and then the converter's lines.
  const std::string help = RunAndCapture({"--help"});
  EXPECT_EQ(help.substr(0, expected.size()), expected);
  EXPECT_EQ(help.substr(expected.size()).rfind("CONVERT: velonyx --convert KIND", 0), 0u) << help;
}

TEST_F(CommandLine, CreditLineFillsTheWholeRow) {
  ConsoleTakeText();
  PrintBanner();
  // The 80-character line wraps by itself; its line break leaves an empty row.
  EXPECT_EQ(ConsoleWhereY(), 4);
  EXPECT_EQ(ConsoleWhereX(), 1);
  ConsoleTakeText();
}

// Whatever names nothing the viewer can open gives the not-found line with
// the argument exactly as typed, in text mode, and exit code 1.
TEST_F(CommandLine, MissingFilesGiveTheNotFoundLineAsTyped) {
  std::filesystem::create_symlink("/dev/zero", drive.root / "zero.scr");
  const std::string absent = (drive.root / "x" / "missing.scr").string();
  for (const std::string& arg : {std::string("nosuch.scr"), std::string("./nosuch.scr"),
                                 std::string("sub/gmae.scr"), absent, std::string("zero.scr"),
                                 std::string("/w/x.scr")}) {
    SCOPED_TRACE(arg);
    HeadlessReset();
    std::string errors;
    EXPECT_EQ(RunAndCapture({arg, "/s2"}, 1, &errors), "");
    EXPECT_EQ(errors, "File \"" + arg + "\" not found !!!\n");
    EXPECT_FALSE(GraphicsActive());
  }
}

// A name the user did not type but a glob found (another user's file) goes
// to the terminal with its controls and the bytes that are not UTF-8 as
// escapes, in each of the lines that name an argument: it can neither steer
// the terminal nor split the line. Printable UTF-8 stays as it is.
TEST_F(CommandLine, NamesInTheLinesCannotSteerTheTerminal) {
  const std::string hostile = "x\x1b]0;owned\a\x9b\xc2\x9b\xc3\xa9\n";
  const std::string shown = "x\\x1B]0;owned\\x07\\x9B\\xC2\\x9B\xc3\xa9\\n";
  drive.Write(hostile + ".scr", {1, 2, 3});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunAndCapture({hostile + ".scr"}, 1), Banner());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velonyx: " + shown + ".scr: not a picture (3 bytes is not the size of a picture)\n");

  HeadlessReset();
  std::string errors;
  EXPECT_EQ(RunAndCapture({"no" + hostile + ".scr"}, 1, &errors), "");
  EXPECT_EQ(errors, "File \"no" + shown + ".scr\" not found !!!\n");

  HeadlessReset();
  std::string deep = "sub";  // too deep for a DOS path, as in the test above
  for (int i = 0; i < 8; ++i) deep += "/dddddddd";
  deep += "/" + hostile;
  std::filesystem::create_directories(drive.root / deep);
  EXPECT_EQ(RunAndCapture({deep}, 1, &errors), "");
  EXPECT_EQ(errors, "velonyx: " + deep.substr(0, deep.size() - hostile.size()) + shown +
                        ": the folder cannot be entered\n");

  HeadlessReset();
  RunAndCapture({"--" + hostile}, 2, &errors);
  EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
            "velonyx: unknown option \"--" + shown + "\"\n");
}

TEST_F(CommandLine, FailedGraphicsStartPrintsTheMessageAndNoBanner) {
  for (const char* arg : {"pic.scr", "/s2", "/w"}) {
    SCOPED_TRACE(arg);
    HeadlessFailNextOpen("No available video device");
    std::string errors;
    EXPECT_EQ(RunAndCapture({arg}, 1, &errors), "");
    EXPECT_EQ(errors, "Graphics error: No available video device\n");
    EXPECT_FALSE(GraphicsActive());
  }
}

// A file the viewer cannot show ends the run with the banner as before, one
// line on the error output saying why, and exit code 1.
TEST_F(CommandLine, AFileTheViewerCannotShowFailsWithAReason) {
  drive.Write("notes.txt", {1, 2, 3});
  std::vector<uint8_t> badBmp(24694, 0);  // a BMP's size, but no BMP header
  drive.Write("bad.bmp", badBmp);
  drive.Write("plus3.scr", TestCardPlus3Dos());
  struct Case {
    const char* arg;
    const char* reason;
    long readFailsAfter = -1;  // a read error the host reports after so many bytes
  };
  const Case cases[] = {
      {"notes.txt", "velonyx: notes.txt: not a picture (3 bytes is not the size of a picture)\n"},
      {"./bad.bmp", "velonyx: ./bad.bmp: not a picture the viewer can read\n"},
      // A damaged disk: never shown as a picture cut short.
      {"pic.scr", "velonyx: pic.scr: cannot be read\n", 100},
      {"plus3.scr", "velonyx: plus3.scr: cannot be read\n", 0},  // at its header
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    HeadlessReset();
    DosInjectReadFailure(c.readFailsAfter);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunAndCapture({c.arg}, 1), Banner());
    DosInjectReadFailure(-1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.reason);
  }
}

// The row order of an XPC/XPV file comes from the file's own name, however
// it is reached: through folders with dots in their names, or a link whose
// target has another name.
TEST_F(CommandLine, XpicRowOrderFromTheFilesOwnExtension) {
  drive.Write("john.smith/pic.xpv", TestCardXpv());
  drive.Write("old.dir/card.xpc", TestCardXpc());
  drive.Write("data.bin", TestCardXpv());
  std::filesystem::create_symlink("data.bin", drive.root / "view.xpv");
  struct Case {
    std::string arg;
    uint8_t picMode;
  };
  const Case cases[] = {
      {"john.smith/pic.xpv", 0},
      {(drive.root / "john.smith" / "pic.xpv").string(), 0},
      {"./old.dir/card.xpc", 1},
      {"./view.xpv", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    HeadlessReset();
    EXPECT_EQ(RunAndCapture({c.arg}), Banner());
    EXPECT_EQ(Options().picMode, c.picMode);
  }
}

TEST_F(CommandLine, VersionPrintsTheBanner) {
  EXPECT_EQ(RunAndCapture({"--version"}), Banner());
}

TEST_F(CommandLine, GraphicalRunsEndWithTheBanner) {
  // The headless script is empty, so the run ends as a closed window does.
  EXPECT_EQ(RunAndCapture({"/s2"}), Banner());
  HeadlessReset();
  EXPECT_EQ(RunAndCapture({"pic.scr"}), Banner());
}

}  // namespace

namespace {

// Host habits around the DOS switches: an unknown option is refused with the
// usage text on the error output and exit code 2; "--" makes what follows
// names; a folder argument opens the file manager (or /w's show) there.
TEST_F(CommandLine, UnknownOptionGivesUsageOnTheErrorOutputAndExitTwo) {
  std::string errors;
  EXPECT_EQ(RunAndCapture({"pic.scr", "-x"}, 2, &errors), "");
  ConsoleTakeText();
  WriteUsage();
  EXPECT_EQ(errors, "velonyx: unknown option \"-x\"\n" + ConsoleTakeText());
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(CommandLine, EndOfOptionsLetsANameBeginWithADash) {
  drive.Write("-x.scr", TestCardScr());
  HeadlessReset();
  EXPECT_EQ(RunAndCapture({"--", "-x.scr"}), Banner());
  EXPECT_EQ(Engine().formatTag, "scr");
}

TEST_F(CommandLine, FolderArgumentStartsTheFileManagerThere) {
  drive.Write("sub/a.scr", TestCardScr());
  std::string leftPath;
  RunScript({(drive.root / "sub").string()},
            {{[&] { leftPath = Panels()[0].path.View(); }, std::string(kPressEsc)}});
  EXPECT_EQ(leftPath, "C:\\SUB");
  // With /w the show runs on that folder's pictures.
  HeadlessReset();
  std::string shown;
  RunScript({"/w", "sub"}, {{[&] { shown = Panels()[0].path.View(); }, "x"}});
  EXPECT_EQ(shown, "C:\\SUB");
  // A folder that cannot be entered: one line on the error output, exit 1.
  HeadlessReset();
  std::string deep = "sub";  // nine levels of 8-character names: 84 characters as a DOS path
  for (int i = 0; i < 9; ++i) deep += "/dddddddd";
  std::filesystem::create_directories(drive.root / deep);
  std::string errors;
  EXPECT_EQ(RunAndCapture({deep}, 1, &errors), "");
  EXPECT_EQ(errors, "velonyx: " + deep + ": the folder cannot be entered\n");
}

}  // namespace
