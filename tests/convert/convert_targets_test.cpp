// F4 names its targets by the source's host name: its stem and the new
// extension, in the case of the source's extension. The 8.3 stem would name
// another file wherever generated names meet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "convert/convert.h"
#include "convert/convert_fixture.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "ui/ui_fixture.h"

namespace {

TEST_F(ConvertTest, TargetsAreNamedAfterTheSourcesHostName) {
  const Bytes card = TestCardScr();
  const Bytes other(100, 7);
  // "a rather long.scr" is A_RATH~1.SCR, and "a rather big.bmp" A_RATH~1.BMP.
  MakeFolder({{"a rather long.scr", card},
              {"a rather big.bmp", other},
              {"Mixed.Scr", card},
              {"UP.SCR", card},
              {"twin.scr", card},
              {"TWIN.bmp", other}});
  Select({"A_RATH~1.SCR", "MIXED.SCR", "UP.SCR", "TWIN.SCR"});
  // Only the case-only twin is asked about, under its 8.3 name.
  const std::string message = "File TWIN.BMP already exists. Overwrite?";
  WaitScript script({{[&] {
                        ExpectText(319 - 4 * static_cast<int>(message.size()),
                                   (479 - 66) / 2 + 19, message, 15, 4);
                      },
                      std::string(kPressEnter)}});
  ConvertSelected(left(), ConversionKind::ToBmp, &ConvertTest::CountPreview);
  EXPECT_EQ(script.Taken(), 1u);
  EXPECT_EQ(Read("a rather big.bmp"), other);
  for (const char* written : {"a rather long.bmp", "Mixed.bmp", "UP.BMP", "TWIN.bmp"})
    EXPECT_EQ(Read(written).size(), 24694u) << written;
  EXPECT_FALSE(Exists("twin.bmp"));
  EXPECT_EQ(Temporaries(), 0u);
  EXPECT_TRUE(Selected(left()).empty());
}

// A link another user planted in the shared sticky folder where the target
// goes is refused, as the kernel would refuse to follow it: "I/O Error", and
// the file it leads to stays as it was.
TEST_F(ConvertTest, APlantedLinkAtTheTargetIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
  MakeFolder({{"y.scr", TestCardScr()}});
  const fs::path victim = drive->base / "victim";
  TempDrive::WriteFile(victim, "precious");
  const fs::path link = drive->root / "y.bmp";
  fs::create_symlink(victim, link);
  ASSERT_EQ(lchown(link.c_str(), 65533, 65533), 0);
  ASSERT_EQ(chown(drive->root.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(drive->root.c_str(), 01777), 0);
  Select({"Y.SCR"});
  const std::string message = "I/O Error";
  WaitScript script({{nullptr, std::string(kPressEnter)},
                     {[&] {
                        ExpectText(GetMaxX() / 2 - 4 * static_cast<int>(message.size()),
                                   GetMaxY() / 3 + 15, message, 14, 4);
                      },
                      std::string(kPressEnter)}});
  ConvertSelected(left(), ConversionKind::ToBmp, &ConvertTest::CountPreview);
  EXPECT_EQ(script.Taken(), 2u);
  EXPECT_EQ(TempDrive::ReadFile(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Temporaries(), 0u);
  chown(drive->root.c_str(), 0, 0);
}

}  // namespace
