// Actions that used to fail without a word now say why in the "Error!" box,
// and the file manager goes on as before once it is closed.
#include <gtest/gtest.h>

#include "panels/panel.h"
#include "panels/screen_checks.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "support/screen_text.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

const Panel& Left() {
  return Panels()[0];
}

class Messages : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  TempDrive drive;
};

std::function<void()> ErrorShown(const std::string& message) {
  return [message] { EXPECT_EQ(ErrorBoxMessage(static_cast<int>(message.size())), message); };
}

TEST_F(Messages, AFolderTooDeepForThePath) {
  // C:\ and eight levels of 8-character names fill 74 characters; a ninth
  // would need 83.
  std::string deep;
  for (int i = 0; i < 9; ++i) deep += "DDDDDDDD/";
  std::filesystem::create_directories(drive.root / deep);
  std::string eighth;
  for (int i = 0; i < 8; ++i) eighth += (i ? "\\" : "") + std::string("DDDDDDDD");
  ASSERT_EQ(DosChDir("C:\\" + eighth), kDosOk);
  const std::vector<ScriptStep> steps = {
      {nullptr, std::string(kPressDown)},
      {nullptr, std::string(kPressEnter)},
      {ErrorShown("Path too long (78 characters at most)"), std::string(kPressEnter)},
      {[&] { EXPECT_EQ(Left().path.View(), "C:\\" + eighth); }, std::string(kPressEsc)},
  };
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
}

TEST_F(Messages, CopyOrMoveOntoTheSourceFolder) {
  drive.Write("A.SCR", SolidScr(2));
  for (const std::string_view key : {kPressF5, kPressF6}) {
    HeadlessReset();
    const std::vector<ScriptStep> steps = {
        {nullptr, std::string(kPressIns)},  // A.SCR: both panels show C:\.
        {nullptr, std::string(key)},
        {ErrorShown("Target is the source directory"), std::string(kPressEnter)},
        {[&] {
           EXPECT_EQ(Left().count, 1);
           EXPECT_EQ(TempDrive::ReadFile(drive.root / "A.SCR").size(), 6912u);
         },
         std::string(kPressEsc)},
    };
    EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
  }
}

}  // namespace
