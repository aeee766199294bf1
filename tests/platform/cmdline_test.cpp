// Command-line arguments: host paths arrive as DOS paths, everything else as
// typed; the host's help and version arguments are reported.
#include "platform/cmdline.h"

#include <vector>

#include "support/temp_drive.h"

namespace {

using CommandLineTest = TempDriveTest;

TEST_F(CommandLineTest, HostPathsBecomeDosPaths) {
  std::filesystem::create_directories(d_ / "zx");
  Write(d_ / "zx" / "game.scr", "x");
  Write(d_ / "zx" / "My Picture.scr", "x");
  std::string outside = (base_ / "outside.scr").string();  // on no drive
  Write(outside, "x");
  std::string zx = (d_ / "zx").string();
  struct Case {
    std::string arg;
    std::string param;
  };
  // clang-format off
  const Case cases[] = {
    {zx + "/game.scr",           "D:\\ZX\\GAME.SCR"},
    {zx + "/My Picture.scr",     "D:\\ZX\\MY_PIC~1.SCR"},
    {zx,                         "D:\\ZX"},
    {zx + "/../zx/./game.scr",   "D:\\ZX\\GAME.SCR"},
    {zx + "/missing.scr",        zx + "/missing.scr"},  // not existing: as typed
    {outside,                    outside},
    {"game.scr",                 "game.scr"},           // no '/': as typed
    {"/w",                       "/w"},                 // switches are never paths
    {"/?",                       "/?"},
    {"/S2",                      "/S2"},
    {"/t$A",                     "/t$A"},
  };
  // clang-format on
  std::vector<std::string> args;
  for (const Case& c : cases) args.push_back(c.arg);
  SetCommandLine(args);
  ASSERT_EQ(ParamCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].arg);
    EXPECT_EQ(ParamStr(static_cast<int>(i) + 1), cases[i].param);
  }
  EXPECT_EQ(ParamStr(0), "");
  EXPECT_EQ(ParamStr(ParamCount() + 1), "");
  EXPECT_TRUE(FileExists(ParamStr(1)));
  EXPECT_TRUE(FileExists(ParamStr(2)));
}

TEST(CommandLineRequests, HelpAndVersionOnlyAlone) {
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
    {{"--help", "pic.scr"},  HostRequest::kNone},
    {{"pic.scr", "-h"},      HostRequest::kNone},
    {{"-H"},                 HostRequest::kNone},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetCommandLine(c.args);
    EXPECT_EQ(CommandLineRequest(), c.request) << (c.args.empty() ? "" : c.args[0]);
  }
  SetCommandLine({});
}

}  // namespace
