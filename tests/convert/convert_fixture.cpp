/*
 * Gives each conversion test a temporary drive, an open headless screen and a running picture
 * engine; teardown stops the engine, closes the screen and only then drops the drive. MakeFolder
 * comes before Select, which looks names up among the entries the left panel has read. The card
 * functions work out colours from raw SCR bytes, without the engine.
 */
#include "convert/convert_fixture.h"

#include <fstream>
#include <iterator>

#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/dos/dos_test_hooks.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "ui/confirm.h"

int ConvertTest::previews = 0;

void ConvertTest::CountPreview() { ++previews; }

void ConvertTest::SetUp() {
  HeadlessReset();
  drive = std::make_unique<TempDrive>();
  ResetDisplayOptions();
  View() = ViewState{};
  ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
  StartPictureEngine();
  DosInjectWriteFailure(-1);
  previews = 0;
}

void ConvertTest::TearDown() {
  DosInjectWriteFailure(-1);
  HeadlessSetIdleHook(nullptr);
  for (Panel& panel : Panels()) FreePanel(panel);
  StopPictureEngine();
  CloseGraph();
  HeadlessReset();
  drive.reset();
  DosInitDrives();
}

void ConvertTest::NewDrive() {
  // Assigning the new drive directly would build it before the old one ended, and that end would
  // then put the host's drives back over it.
  drive.reset();  // its end puts the host's drives back
  drive = std::make_unique<TempDrive>();
}

void ConvertTest::MakeFolder(const Folder& files, const std::string& rightFolder) {
  // Never a panel of the host's own folders.
  ASSERT_EQ(DosDrives().size(), 1u);
  ASSERT_EQ(DosDrives().front().root, drive->root);
  for (const auto& [name, bytes] : files) drive->Write(name, bytes);
  if (!rightFolder.empty()) fs::create_directories(drive->root / rightFolder);
  const int16_t maxX = static_cast<int16_t>(GetMaxX()), maxY = static_cast<int16_t>(GetMaxY());
  // Each panel is read with its folder as the current directory. The right one goes first, so the
  // current directory ends at the root, where the active left panel stands.
  ASSERT_EQ(DosChDir(rightFolder.empty() ? "C:\\" : "C:\\" + rightFolder), kDosOk);
  InitPanel(right());
  ReadPanel(right());
  ASSERT_EQ(DosChDir("C:\\"), kDosOk);
  InitPanel(left());
  ReadPanel(left());
  SetPanelGeometry(left(), 0, 35, 110, static_cast<int16_t>(maxY - 71), 125, 3, 12);
  SetPanelGeometry(right(), static_cast<int16_t>(maxX - 110), 35, 110,
                   static_cast<int16_t>(maxY - 71), 2, 3, 12);
  View().activePanel = 0;
  View().screenSize = 0;
  View().previewX = left().previewXSmall;
}

void ConvertTest::Select(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const uint16_t n = FindEntry(left(), name, 1, left().count);
    ASSERT_NE(n, 0) << name;
    left().Entry(n).selected = 1;
    ++left().selectedCount;
  }
}

std::vector<std::string> ConvertTest::Selected(const Panel& panel) {
  std::vector<std::string> names;
  for (uint16_t i = 1; i <= panel.count; ++i)
    if (panel.Entry(i).selected) names.push_back(EntryName(panel, i));
  return names;
}

Bytes ConvertTest::Read(const std::string& name) const {
  std::ifstream in(drive->root / name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t ConvertTest::Temporaries() const {
  size_t count = 0;
  for (const auto& item : fs::recursive_directory_iterator(drive->root))
    if (item.path().filename().string().front() == '.') ++count;
  return count;
}

int CardColour(const Bytes& scr, int x, int y) {
  const int offset = 2048 * (y / 64) + 256 * (y % 8) + 32 * ((y % 64) / 8) + x / 8;
  const bool ink = scr[offset] & (0x80 >> (x % 8));
  const uint8_t attr = scr[6144 + 32 * (y / 8) + x / 8];
  // Attribute 0x46 gives 14 for ink and 8 for paper. The flash bit 0x80 is masked out, so a
  // flashing cell counts with ink and paper unswapped.
  return (ink ? attr & 7 : (attr >> 3) & 7) + ((attr & 0x40) ? 8 : 0);
}

int CardColourIndex(const Bytes& scr, int x, int y) {
  // Spectrum order: bit 0 blue, bit 1 red, bit 2 green; the picture's: bit 1 green, bit 2 red.
  const int c = CardColour(scr, x, y);
  return (c & 9) | ((c & 2) << 1) | ((c & 4) >> 1);
}
