// The container readers against Debian's tape and snapshot tools: tzxlist must
// see the blocks the reader takes screens from, and a snapshot converted by
// snapconv into its other formats must give the same screen back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "sample_containers.h"
#include "containers/containers.h"

namespace {

namespace fs = std::filesystem;

// The shell's own lookup decides: exit status 0 means the tool is on the PATH, and its output is
// thrown away.
bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Scratch directory that lives as long as the object. The process id in its name keeps test
// processes running at the same time apart.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("velonyx-tools-" + std::to_string(getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
};

// The stream is a temporary, so it is flushed and closed when the statement ends, before a tool is
// started on the file.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// A file that cannot be opened reads as empty.
Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Error output is merged into the returned text, so a failing tool's message shows up in the
// test's report. A non-zero exit is an EXPECT failure, so the caller still goes on.
std::string RunTool(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char chunk[4096];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
  }
  return output;
}
// Searching resumes one character after each hit, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Empty unless there is exactly one screen, so finding none or several fails a comparison with a
// real screen.
Bytes ScreenBytes(const ContainerScreens& screens) {
  if (screens.size() != 1) return {};
  return Bytes(screens[0].bytes.begin(), screens[0].bytes.end());
}

TEST(OutsideTools, TzxlistSeesTheScreenBlocksTheReaderTakes) {
  if (!Have("tzxlist")) GTEST_SKIP() << "tzxlist (fuse-emulator-utils) is not installed";
  Folder folder;
  const Bytes tzx = Tzx({TzxText("test tape"), TzxStandard(CodeHeader("std", 6912, 16384)),
                         TzxStandard(TapeBlock(0xFF, ScreenOf(1))), TzxPause(500),
                         TzxTurbo(TapeBlock(0xFF, ScreenOf(2))), TzxPureData(TapeBlock(0xFF, ScreenOf(3)))});
  WriteBytes(folder.path / "t.tzx", tzx);
  const std::string listing = RunTool("tzxlist '" + (folder.path / "t.tzx").string() + "'");
  EXPECT_EQ(Count(listing, "--= Block #"), 6u) << listing;
  // 6912 screen bytes plus the flag and checksum bytes make 6914: the standard, turbo and pure
  // data blocks, but not the header.
  EXPECT_EQ(Count(listing, "6914 bytes"), 3u) << listing;
  EXPECT_NE(listing.find("\"std       \" SCREEN$  16384, 6912"), std::string::npos) << listing;
  EXPECT_EQ(ReadTzxScreens(tzx).size(), 3u);

  const Bytes tap = Tap({CodeHeader("pic", 6912, 32768), TapeBlock(0xFF, ScreenOf(4))});
  WriteBytes(folder.path / "t.tap", tap);
  const std::string tapListing = RunTool("tzxlist '" + (folder.path / "t.tap").string() + "'");
  EXPECT_EQ(Count(tapListing, "6914 bytes"), 1u) << tapListing;
  EXPECT_NE(tapListing.find("Checksum: 0x"), std::string::npos);
  // One for the header and one for the data block.
  EXPECT_EQ(Count(tapListing, "(PASS)"), 2u) << tapListing;
  EXPECT_EQ(ReadTapScreens(tap).size(), 1u);
}

TEST(OutsideTools, SnapconvConversionsKeepTheScreen) {
  if (!Have("snapconv")) GTEST_SKIP() << "snapconv (fuse-emulator-utils) is not installed";
  Folder folder;
  const Bytes screen48 = ScreenOf(9);
  const std::vector<Bytes> banks = Banks128();
  std::vector<std::pair<uint8_t, Bytes>> pages;
  // The .z80 format numbers its 128K pages from 3, so bank 5 is page 8 and bank 7 is page 10.
  for (int b = 0; b < 8; ++b) pages.push_back({static_cast<uint8_t>(b + 3), banks[b]});
  struct Case {
    const char* name;
    Bytes z80;
    Bytes screen;
  };
  // Bit 3 of the paging byte picks the displayed bank: clear in 0x00 gives bank 5, set in 0x0B (8
  // + 3) gives bank 7, with bank 3 paged in.
  const std::vector<Case> cases = {
      {"v1", Z80v1(Ram48(screen48), true), screen48},
      {"bank5", Z80v23(54, 4, 0x00, pages, true), Slice(banks[5], 0)},
      {"bank7", Z80v23(54, 4, 0x0B, pages, false), Slice(banks[7], 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked before converting, so that a later mismatch points at the converted file.
    ASSERT_EQ(ScreenBytes(ReadZ80Screens(c.z80)), c.screen);
    const fs::path source = folder.path / (std::string(c.name) + ".z80");
    WriteBytes(source, c.z80);
    for (const char* extension : {".szx", ".sna", ".z80"}) {
      SCOPED_TRACE(extension);
      // The "-out" keeps the .z80 target from overwriting its source.
      const fs::path target = folder.path / (std::string(c.name) + "-out" + extension);
      RunTool("snapconv '" + source.string() + "' '" + target.string() + "'");
      const Bytes converted = ReadBytes(target);
      const ContainerKind kind = ContainerKindOf(target.filename().string(), converted);
      EXPECT_EQ(ScreenBytes(ReadContainerScreens(kind, converted)), c.screen);
    }
  }
}

}  // namespace
