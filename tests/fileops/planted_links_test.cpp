// A link another user planted in a folder others may write to, standing
// where a copy's target goes: the copy refuses it ("I/O Error"), as the
// kernel would refuse to follow it in a sticky shared folder, and the file
// it leads to stays as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fileops/copy_move.h"
#include "fileops/dialog_steps.h"
#include "fileops/fileops_fixture.h"
#include "support/sha256.h"

namespace {

constexpr uid_t kFolderOwner = 65534, kPlanter = 65533;

using PlantedLinks = PanelsTest;

TEST_F(PlantedLinks, ACopyOntoAnotherUsersLinkInASharedFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
  // A shared sticky folder, a group's folder and a world-writable one
  // without the sticky bit: another user may plant a link in each.
  for (const mode_t mode : {01777, 02775, 00777}) {
    SCOPED_TRACE(mode);
    fs::remove_all(c_);
    fs::remove_all(d_);
    fs::create_directories(d_);
    Make(c_ / "Y.SCR", 6912, 1);
    const fs::path victim = Make(base_ / "victim.scr", 100, 2);
    fs::create_symlink(victim, d_ / "Y.SCR");
    ASSERT_EQ(lchown((d_ / "Y.SCR").c_str(), kPlanter, kPlanter), 0);
    ASSERT_EQ(chown(d_.c_str(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(chmod(d_.c_str(), mode), 0);
    const std::string digest = Sha256OfFile(victim);
    ReadBoth();
    Select(Left(), {"Y.SCR"});
    // Yes to the copy, Yes to the overwrite prompt, then the error box.
    WaitScript script(Then(Then(Choose(kYes), Choose(kYes)), {ErrorBoxStep("I/O Error")}));
    CopySelected(Left(), true);
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(Sha256OfFile(victim), digest);
    EXPECT_TRUE(fs::is_symlink(d_ / "Y.SCR"));
    EXPECT_TRUE(fs::exists(c_ / "Y.SCR"));  // the move kept its source
    EXPECT_EQ(TemporaryFiles(), 0u);
    chown(d_.c_str(), 0, 0);
  }
}

}  // namespace
