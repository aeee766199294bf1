/*
 * Gives each test its own temporary folder tree, mounted as two DOS drives, and removes it
 * afterwards even if the test took permissions away. The base fixture owns screen, drives and
 * files; the panel fixture builds on it, so its SetUp calls the base one first and its TearDown
 * last. Tests write host files, call ReadBoth to bring them into the panels, run an operation,
 * then compare digests and panel counts. The current DOS directory is shared state, which Show
 * hands back to the left panel.
 */
#include "fileops/fileops_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "platform/dos.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "support/sha256.h"

Digests DigestsOf(const fs::path& folder) {
  // Directories get no entry, so making or removing an empty one leaves the digests equal; a
  // folder that can't be opened gives an empty map.
  Digests digests;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = fs::relative(it->path(), folder).string();
    // Tested first, because is_regular_file follows a link and would digest the file it leads to.
    if (it->is_symlink())
      digests[name] = "link";
    else if (it->is_regular_file())
      digests[name] = Sha256OfFile(it->path());
  }
  return digests;
}

std::string Content(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  uint32_t state = seed * 2654435761u + 1;
  for (char& c : bytes) {
    // The low bits of such a generator repeat after short periods, so each byte comes from bits 16
    // to 23. Seed 0 starts at state 1, which becomes 1103527590 and gives the byte 0xC6. With
    // equal seeds a shorter file is a prefix of a longer one.
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

void FileOpsTest::SetUp() {
  HeadlessReset();
  ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
  std::string pattern = (fs::temp_directory_path() / "velonyx-ops-XXXXXX").string();
  // mkdtemp overwrites the six X in place, so the pattern must be a writable string and holds the
  // real path afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  base_ = pattern;
  c_ = base_ / "c";
  d_ = base_ / "d";
  fs::create_directories(c_);
  fs::create_directories(d_);
  DosSetDrives({{'C', c_}, {'D', d_}}, 'C');
}

void FileOpsTest::TearDown() {
  DosInjectWriteFailure(-1);
  DosInjectReadFailure(-1);
  DosInjectRenameFailure(false);
  std::error_code error;
  // Entries can't be removed from a folder without write permission, so the owner's bits come back
  // first. A folder regains them before the increment descends into it. Links are skipped because
  // the change would reach their targets.
  for (auto it = fs::recursive_directory_iterator(
           base_, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (!it->is_symlink())
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(base_, error);
  DosInitDrives();
  CloseGraph();
  HeadlessReset();
}

fs::path FileOpsTest::Make(const fs::path& path, size_t size, unsigned seed) const {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = Content(size, seed);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string FileOpsTest::Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t FileOpsTest::TemporaryFiles() const {
  size_t count = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(base_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (it->path().filename().string().starts_with(".")) ++count;
  return count;
}

void PanelsTest::SetUp() {
  FileOpsTest::SetUp();
  View() = ViewState{};
  View().screenSize = 0;
  const int16_t height = static_cast<int16_t>(GetMaxY() - 71);
  SetPanelGeometry(Left(), 0, 35, 110, height, 125, 3, 12);
  SetPanelGeometry(Right(), static_cast<int16_t>(GetMaxX() - 110), 35, 110, height, 2, 3, 12);
  // The right panel goes first: the left one has no entries yet, so Show has no folder to return
  // to until the second call.
  Show(Right(), "D:\\");
  Show(Left(), "C:\\");
}

void PanelsTest::TearDown() {
  FreePanel(Left());
  FreePanel(Right());
  View() = ViewState{};
  FileOpsTest::TearDown();
}

Panel& PanelsTest::Left() {
  return Panels()[0];
}
Panel& PanelsTest::Right() {
  return Panels()[1];
}

void PanelsTest::Show(Panel& panel, const std::string& dosPath) {
  ASSERT_EQ(DosChDir(dosPath), kDosOk) << dosPath;
  if (!panel.entries) InitPanel(panel);
  ReadPanel(panel);
  // Reading needed the panel's own folder to be current; the operations under test start from the
  // left panel's.
  if (Left().entries) {
    ASSERT_EQ(DosChDir(std::string(Left().path.View())), kDosOk);
  }
}

void PanelsTest::Select(Panel& panel, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const uint16_t found = FindEntry(panel, name, 1, panel.count);
    ASSERT_NE(found, 0) << name;
    // Counted only on the change from unselected, so a name given twice doesn't upset
    // selectedCount.
    if (!panel.Entry(found).selected) ++panel.selectedCount;
    panel.Entry(found).selected = 1;
  }
}

std::vector<std::string> PanelsTest::Listed(const Panel& panel) {
  std::vector<std::string> names;
  for (uint16_t i = 1; i <= panel.count; ++i) names.push_back(EntryName(panel, i));
  return names;
}

std::vector<std::string> PanelsTest::Selected(const Panel& panel) {
  std::vector<std::string> names;
  for (uint16_t i = 1; i <= panel.count; ++i)
    if (panel.Entry(i).selected) names.push_back(EntryName(panel, i));
  return names;
}

void PanelsTest::PutCursorOn(Panel& panel, const std::string& name) {
  const uint16_t found = FindEntry(panel, name, 1, panel.count);
  ASSERT_NE(found, 0) << name;
  panel.cursor = found;
}

void PanelsTest::ExpectConsistent(const Panel& panel) {
  uint16_t selected = 0, dirs = 0;
  for (uint16_t i = 1; i <= panel.count; ++i) {
    selected += panel.Entry(i).selected;
    dirs += panel.Entry(i).isDirectory;
  }
  EXPECT_EQ(panel.selectedCount, selected);
  EXPECT_EQ(panel.dirCount, dirs);
  EXPECT_EQ(panel.count, panel.dirCount + panel.fileCount);
  // An empty panel has no valid entry number, so its cursor isn't checked.
  if (panel.count > 0) {
    EXPECT_GE(panel.cursor, 1);
    EXPECT_LE(panel.cursor, panel.count);
    EXPECT_LE(panel.topIndex, panel.cursor);
  }
}

void PanelsTest::ReadBoth() {
  // The folders both panels show must exist again by now, since Show changes into them.
  Show(Right(), std::string(Right().path.View()));
  Show(Left(), std::string(Left().path.View()));
}
