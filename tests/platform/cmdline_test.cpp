// Command-line arguments: switches as typed, every other argument as a DOS
// name of exactly the host entry it names from the start folder, or empty
// when it names nothing reachable; the host's help and version arguments.
#include "platform/cmdline.h"

#include <sys/stat.h>

#include <vector>

#include "dos_unprivileged.h"
#include "support/temp_drive.h"

namespace {

using CommandLineTest = TempDriveTest;

struct ArgCase {
  std::string arg;
  std::string param;
  bool isSwitch;
};

void ExpectParams(const std::vector<ArgCase>& cases) {
  std::vector<std::string> args;
  for (const ArgCase& c : cases) args.push_back(c.arg);
  SetCommandLine(args);
  ASSERT_EQ(ParamCount(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].arg);
    const int index = static_cast<int>(i) + 1;
    EXPECT_EQ(ParamStr(index), cases[i].param);
    EXPECT_EQ(ParamAsTyped(index), cases[i].arg);
    EXPECT_EQ(ParamIsSwitch(index), cases[i].isSwitch);
  }
}

TEST_F(CommandLineTest, ArgumentsBecomeNamesOfWhatTheyName) {
  drive_.Fill({{"zx/game.scr", "x"},
               {"zx/My Picture.scr", "x"},
               {"zx/data.bin", "x"},
               {"pic.scr", "x"},
               {"long name.scr", "x"}});
  std::filesystem::create_symlink("zx/data.bin", c_ / "view.xpv");
  std::filesystem::create_symlink("/dev/zero", c_ / "zero.scr");
  std::string outside = (base_ / "outside.scr").string();  // on no drive
  Write(outside, "x");
  // A literal file named like an 8.3 name already given to another.
  EXPECT_EQ(HostNameOf("LONG_N~1.SCR"), "long name.scr");
  Write(c_ / "LONG_N~1.SCR", "literal");
  const std::string zx = (c_ / "zx").string();
  // clang-format off
  ExpectParams({
    {zx + "/game.scr",          "C:\\ZX\\GAME.SCR",      false},
    {zx + "/My Picture.scr",    "C:\\ZX\\MY_PIC~1.SCR",  false},
    {zx,                        "C:\\ZX",                false},
    {zx + "/../zx/./game.scr",  "C:\\ZX\\GAME.SCR",      false},
    {"./zx/game.scr",           "C:\\ZX\\GAME.SCR",      false},
    {"zx/",                     "C:\\ZX",                false},
    {"./view.xpv",              "C:\\VIEW.XPV",          false},  // a link is named as itself
    {"zero.scr",                "zero.scr",              false},
    {"pic.scr",                 "pic.scr",               false},  // bare names as typed ...
    {"PIC.SCR",                 "PIC.SCR",               false},  // ... DOS finds it by its 8.3 name
    {"LONG_N~1.SCR",            "C:\\LONG_N~2.SCR",      false},  // ... unless they reach another file
    {"nosuch.scr",              "nosuch.scr",            false},
    {zx + "/missing.scr",       "",                      false},  // a missing file, never a switch
    {"zx/missing.scr",          "",                      false},
    {"/w/x.scr",                "",                      false},
    {outside,                   "",                      false},  // on no drive
    {"/etc",                    "",                      false},  // a host folder (on no drive here)
    {"/w",                      "/w",                    true},
    {"/?",                      "/?",                    true},
    {"/S2",                     "/S2",                   true},
    {"/t$A",                    "/t$A",                  true},
    {"/tabc",                   "/tabc",                 true},
    {"/",                       "/",                     true},
  });
  // clang-format on
  EXPECT_EQ(ParamStr(0), "");
  EXPECT_EQ(ParamStr(ParamCount() + 1), "");
  SetCommandLine({"./view.xpv", "zero.scr", "LONG_N~1.SCR"});
  EXPECT_TRUE(FileExists(ParamStr(1)));
  EXPECT_FALSE(FileExists(ParamStr(2)));  // a device is never opened
  DosFile file;
  ASSERT_EQ(DosOpenRead(file, ParamStr(3)), kDosOk);
  std::array<uint8_t, 16> buffer{};
  size_t count = 0;
  DosRead(file, buffer, count);
  DosClose(file);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(count)), "literal");
}

// Started in a folder whose DOS path is too long to be current, the drive's
// current directory is an ancestor; a bare name still means the file of the
// start folder, and entering its folder reaches it by its 8.3 name.
TEST_F(CommandLineTest, BareNameInAFolderTooDeepToBeCurrent) {
  std::filesystem::path dir = c_;
  std::string dos = "C:";
  for (int i = 0; i < 9; ++i) {
    dir /= "ABCDEFG" + std::to_string(i);
    dos += "\\ABCDEFG" + std::to_string(i);
  }
  std::filesystem::create_directories(dir);
  Write(dir.parent_path() / "PIC.SCR", "ancestor");
  for (int i = 0; i < 8; ++i) ASSERT_EQ(DosChDir("ABCDEFG" + std::to_string(i)), kDosOk);
  Write(dir / "pic.scr", "start folder");
  std::filesystem::current_path(dir);
  SetCommandLine({"pic.scr"});
  EXPECT_EQ(ParamStr(1), dos + "\\PIC.SCR");
  ASSERT_TRUE(EnterFolderOfParam(1));
  EXPECT_EQ(ParamStr(1), "pic.scr");
  std::string current;
  EXPECT_EQ(DosGetCurDir(0, current), kDosOk);
  EXPECT_EQ(current, dos);
  DosFile file;
  ASSERT_EQ(DosOpenRead(file, ParamStr(1)), kDosOk);
  std::array<uint8_t, 16> buffer{};
  size_t count = 0;
  DosRead(file, buffer, count);
  DosClose(file);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(count)), "start folder");
}

// A folder that can be entered but not listed: files through it are named,
// and starting inside it names it.
TEST_F(CommandLineTest, FoldersThatCanBeEnteredButNotListed) {
  drive_.Fill({{"locked/inner/pic.scr", "x"}, {"locked/Long Name.scr", "y"}});
  chmod((c_ / "locked").c_str(), 0311);
  dos_test::RunUnprivileged(base_, [this] {
    SetCommandLine({"locked/inner/pic.scr", "locked/Long Name.scr"});
    EXPECT_EQ(ParamStr(1), "C:\\LOCKED\\INNER\\PIC.SCR");
    EXPECT_EQ(ParamStr(2), "C:\\LOCKED\\LONG_N~1.SCR");
    EXPECT_TRUE(FileExists(ParamStr(1)));
    EXPECT_TRUE(FileExists(ParamStr(2)));
    std::string dos;
    std::filesystem::current_path(c_ / "locked" / "inner");
    EXPECT_TRUE(HostToDosPath(".", dos));
    EXPECT_EQ(dos, "C:\\LOCKED\\INNER");
  });
}

// The first of --help, --version or an unknown option before "--" counts,
// wherever it stands; none of them is a parameter.
TEST(CommandLineRequests, FirstHostOptionBeforeTheEndOfOptionsCounts) {
  struct Case {
    std::vector<std::string> args;
    HostRequest request;
  };
  // clang-format off
  const Case cases[] = {
    {{"--help"},             HostRequest::kHelp},
    {{"-h"},                 HostRequest::kHelp},
    {{"--version"},          HostRequest::kVersion},
    {{},                     HostRequest::kNone},
    {{"/?"},                 HostRequest::kNone},
    {{"--help", "pic.scr"},  HostRequest::kHelp},
    {{"pic.scr", "-h"},      HostRequest::kHelp},
    {{"-H"},                 HostRequest::kUnknownOption},
    {{"-x", "--help"},       HostRequest::kUnknownOption},
    {{"--version", "-x"},    HostRequest::kVersion},
    {{"--", "-h", "--x"},    HostRequest::kNone},
    {{"-"},                  HostRequest::kNone},   // a name
    {{"/s2", "--"},          HostRequest::kNone},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetCommandLine(c.args);
    EXPECT_EQ(CommandLineRequest(), c.request) << (c.args.empty() ? "" : c.args[0]);
  }
  SetCommandLine({"-x", "--help", "a"});
  EXPECT_EQ(UnknownOption(), "-x");
  EXPECT_EQ(ParamCount(), 1);
  // After "--" a "/w" or "-h" is a name, never a switch.
  SetCommandLine({"--", "/w", "-h"});
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_FALSE(ParamIsSwitch(1));
  EXPECT_EQ(ParamAsTyped(2), "-h");
  SetCommandLine({});
}

}  // namespace
