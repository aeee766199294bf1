// Erasing never changes the mode of a file: a link deleted or moved leaves
// the file it leads to as it was, and a read-only file whose erase fails
// stays read-only.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "fileops/copy_move.h"
#include "fileops/delete.h"
#include "fileops/dialog_steps.h"
#include "fileops/fileops_fixture.h"
#include "platform/dos_unprivileged.h"
#include "support/sha256.h"

namespace {

unsigned ModeOf(const fs::path& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

using LinkModes = PanelsTest;

TEST_F(LinkModes, ALinkDeletedOrMovedLeavesItsFileAlone) {
  struct Case {
    const char* what;
    void (*run)(Panel&);
  };
  const Case cases[] = {
      {"F8", [](Panel& panel) { DeleteSelected(panel); }},
      {"F6", [](Panel& panel) { CopySelected(panel, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(c_);
    fs::remove_all(d_);
    fs::remove_all(base_ / "elsewhere");
    fs::create_directories(c_);
    fs::create_directories(d_);
    const fs::path file = Make(base_ / "elsewhere" / "RO.SCR", 6912, 4);
    chmod(file.c_str(), 0444);
    fs::create_symlink(file, c_ / "LINK.SCR");
    const std::string digest = Sha256OfFile(file);
    ReadBoth();
    Select(Left(), {"LINK.SCR"});
    WaitScript script(Choose(kYes));
    c.run(Left());
    EXPECT_EQ(script.Taken(), 1u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(c_ / "LINK.SCR")));
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_EQ(Sha256OfFile(file), digest);
  }
  EXPECT_EQ(Sha256OfFile(d_ / "LINK.SCR"), Sha256OfFile(base_ / "elsewhere" / "RO.SCR"));
}

// The folder may not be written: the erase fails, and the read-only file
// keeps every mode bit.
TEST_F(LinkModes, AReadOnlyFileWhoseEraseFailsStaysReadOnly) {
  const fs::path file = Make(c_ / "RO.BIN", 10, 1);
  chmod(file.c_str(), 0444);
  dos_test::RunUnprivileged(base_, [&] {
    chmod(c_.c_str(), 0555);
    ReadBoth();
    Select(Left(), {"RO.BIN"});
    WaitScript script(Then(Choose(kYes), {ErrorBoxStep("Error deleting file")}));
    DeleteSelected(Left());
    EXPECT_EQ(script.Taken(), script.Size());
    EXPECT_EQ(ModeOf(file), 0444u);
    chmod(c_.c_str(), 0755);
  });
}

}  // namespace
