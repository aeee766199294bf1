// The viewer given a tape, snapshot or disk image: its first screen, PgDn and
// PgUp through the others, and a clear line when it holds none.
#include <gtest/gtest.h>

#include "panels/screen_checks.h"
#include "platform/graphics.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "sample_containers.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

const std::string kPgDn(kPressPgDn), kPgUp(kPressPgUp);
constexpr uint8_t kRed = kBaseCodeOf[2], kGreen = kBaseCodeOf[4], kCyan = kBaseCodeOf[5];

class ViewerContainer : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  TempDrive drive;
};

// The picture at scale 2, centred at 640x480, in one colour.
::testing::AssertionResult Shows(uint8_t code) {
  return AreaHolds(63, 47, 2, code);
}

TEST_F(ViewerContainer, PgDnAndPgUpStepThroughTheScreens) {
  drive.Write("disk.trd", Trd({{"one", 'C', 16384, SolidScr(2)},
                               {"prog", 'B', 0, Bytes(900, 1)},
                               {"two", 'C', 32768, SolidScr(4)},
                               {"three", 'C', 16384, SolidScr(5)}},
                              20));
  const std::vector<ScriptStep> steps = {
      {[] { EXPECT_TRUE(Shows(kRed)); }, kPgUp},  // at the first: reloads it
      {[] { EXPECT_TRUE(Shows(kRed)); }, kPgDn},
      {[] { EXPECT_TRUE(Shows(kGreen)); }, kPgDn},
      {[] { EXPECT_TRUE(Shows(kCyan)); }, kPgDn},  // at the last: stays
      {[] { EXPECT_TRUE(Shows(kCyan)); }, "z"},    // other keys reload the same screen
      {[] { EXPECT_TRUE(Shows(kCyan)); }, kPgUp},
      {[] { EXPECT_TRUE(Shows(kGreen)); }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"disk.trd"}, steps), steps.size());
}

TEST_F(ViewerContainer, ContainerWithoutAScreenIsRefusedWithOneLine) {
  drive.Write("prog.tap", Tap({TapeBlock(0xFF, Bytes(8000, 1))}));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunScript({"prog.tap"}, {}), 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "velonyx: prog.tap: holds no screen\n");
}

// A read error the host reports (a damaged disk) is no tape cut short: the
// viewer says the file cannot be read rather than that it holds no screen.
TEST_F(ViewerContainer, AReadErrorIsToldAsSuch) {
  drive.Write("two.tap", Tap({TapeBlock(0x00, CodeHeader("one", 6912, 16384)), TapeBlock(0xFF, SolidScr(2)),
                           TapeBlock(0x00, CodeHeader("two", 6912, 16384)), TapeBlock(0xFF, SolidScr(4))}));
  DosInjectReadFailure(100);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunScript({"two.tap"}, {}), 0u);
  DosInjectReadFailure(-1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "velonyx: two.tap: cannot be read\n");
}

}  // namespace
