// The container readers on tapes, snapshots and disks built by the fixture:
// which screens each finds, in which order, under which names, and what a
// damaged or cut file still gives.
#include <gtest/gtest.h>

#include "sample_containers.h"
#include "containers/containers.h"

namespace {

Bytes BytesOf(const ContainerScreen& screen) {
  return Bytes(screen.bytes.begin(), screen.bytes.end());
}

// The screens' names and whether each holds the expected bytes.
void ExpectScreens(const ContainerScreens& screens,
                   const std::vector<std::pair<std::string, Bytes>>& expected) {
  ASSERT_EQ(screens.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(screens[i].name, expected[i].first) << "screen " << i;
    EXPECT_TRUE(BytesOf(screens[i]) == expected[i].second) << "screen " << i;
  }
}

const Bytes kA = ScreenOf(1), kB = ScreenOf(2), kC = ScreenOf(3);

TEST(TapReader, ScreensWithAndWithoutHeadersWhereverTheyLoad) {
  const Bytes tap = Tap({
      CodeHeader("loader", 300, 23755),  TapeBlock(0xFF, Bytes(300, 1)),  // a program, not a screen
      CodeHeader("Title     ", 6912, 16384), TapeBlock(0xFF, kA),
      CodeHeader("elsewhere", 6912, 32768), TapeBlock(0xFF, kB),          // loads at 32768
      TapeBlock(0xFF, kC),                                                // headerless
      TapeBlock(0x00, Bytes(6912, 0)),                                    // a 6914 block of flag 0
  });
  ExpectScreens(ReadTapScreens(tap), {{"Title", kA}, {"elsewhere", kB}, {"", kC}});
}

TEST(TapReader, CutTapeKeepsTheWholeScreens) {
  Bytes tap = Tap({CodeHeader("one", 6912, 16384), TapeBlock(0xFF, kA),
                   CodeHeader("two", 6912, 16384), TapeBlock(0xFF, kB)});
  tap.resize(tap.size() - 100);
  ExpectScreens(ReadTapScreens(tap), {{"one", kA}});
  // A length running past the end after the first screen.
  Bytes bad = Tap({TapeBlock(0xFF, kA)});
  bad.insert(bad.end(), {0xFF, 0xFF, 0xFF});
  ExpectScreens(ReadTapScreens(bad), {{"", kA}});
  EXPECT_TRUE(ReadTapScreens(Bytes{0x02}).empty());
}

TEST(TzxReader, StandardTurboAndPureDataBlocksOthersSkipped) {
  const Bytes tzx = Tzx({
      TzxText("made by a test"),
      TzxStandard(CodeHeader("std", 6912, 16384)), TzxStandard(TapeBlock(0xFF, kA)),
      TzxPause(1000),
      TzxTurbo(CodeHeader("turbo", 6912, 40000)), TzxTurbo(TapeBlock(0xFF, kB)),
      TzxPureData(TapeBlock(0xFF, kC)),
  });
  ExpectScreens(ReadTzxScreens(tzx), {{"std", kA}, {"turbo", kB}, {"", kC}});
}

TEST(TzxReader, UnknownBlockEndsTheScanWithWhatWasFound) {
  const Bytes tzx = Tzx({TzxStandard(TapeBlock(0xFF, kA)), Bytes{0x7E, 1, 2, 3},
                         TzxStandard(TapeBlock(0xFF, kB))});
  ExpectScreens(ReadTzxScreens(tzx), {{"", kA}});
  Bytes cut = Tzx({TzxStandard(TapeBlock(0xFF, kA)), TzxTurbo(TapeBlock(0xFF, kB))});
  cut.resize(cut.size() - 1);
  ExpectScreens(ReadTzxScreens(cut), {{"", kA}});
  Bytes noMagic = Tzx({TzxStandard(TapeBlock(0xFF, kA))});
  noMagic[0] = 'X';
  EXPECT_TRUE(ReadTzxScreens(noMagic).empty());
}

TEST(SnaReader, FortyEightKAndOneTwentyEightKBanks) {
  const Bytes sna48 = Sna48(Ram48(kA));
  ASSERT_EQ(sna48.size(), 49179u);
  ExpectScreens(ReadSnaScreens(sna48), {{"", kA}});

  const std::vector<Bytes> banks = Banks128();
  const Bytes bank5 = Slice(banks[5], 0), bank7 = Slice(banks[7], 0);
  struct Case {
    uint8_t paging;
    const Bytes& shown;
    size_t size;
  };
  for (const Case& c : std::vector<Case>{{0x10, bank5, 131103},  // bank 0 paged
                                         {0x18, bank7, 131103},  // bank 0, screen 7
                                         {0x1F, bank7, 131103},  // bank 7 paged itself, screen 7
                                         {0x0B, bank7, 131103},  // bank 3, screen 7
                                         {0x15, bank5, 147487},  // bank 5 paged twice
                                         {0x0A, bank7, 147487}}) {
    const Bytes sna = Sna128(banks, c.paging);
    ASSERT_EQ(sna.size(), c.size) << int(c.paging);
    SCOPED_TRACE(int(c.paging));
    ExpectScreens(ReadSnaScreens(sna), {{"", c.shown}});
  }
}

TEST(SnaReader, CutSnapshots) {
  Bytes sna = Sna48(Ram48(kA));
  sna.resize(27 + 6912);
  ExpectScreens(ReadSnaScreens(sna), {{"", kA}});
  sna.resize(27 + 6911);
  EXPECT_TRUE(ReadSnaScreens(sna).empty());
  // A 128K file cut before bank 7 shows nothing rather than the wrong bank.
  Bytes cut = Sna128(Banks128(), 0x08);
  cut.resize(60000);
  EXPECT_TRUE(ReadSnaScreens(cut).empty());
}

TEST(Z80Reader, VersionOneCompressedAndRaw) {
  const Bytes ram = Ram48(kA);
  ExpectScreens(ReadZ80Screens(Z80v1(ram, false)), {{"", kA}});
  const Bytes packed = Z80v1(ram, true);
  EXPECT_LT(packed.size(), 30 + ram.size());
  ExpectScreens(ReadZ80Screens(packed), {{"", kA}});
}

TEST(Z80Reader, VersionsTwoAndThreePages) {
  const Bytes ram = Ram48(kB);
  const Bytes page8(ram.begin(), ram.begin() + 16384);
  const std::vector<Bytes> banks = Banks128();
  const Bytes bank5 = Slice(banks[5], 0), bank7 = Slice(banks[7], 0);
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "raw");
    // 48K: pages 4, 5 and 8; the screen in page 8 whatever order they come in.
    const Bytes v2 = Z80v23(23, 0, 0, {{4, Bytes(16384, 4)}, {8, page8}, {5, Bytes(16384, 5)}},
                            compressed);
    ExpectScreens(ReadZ80Screens(v2), {{"", kB}});
    const Bytes v3 = Z80v23(54, 0, 0, {{8, page8}}, compressed);
    ExpectScreens(ReadZ80Screens(v3), {{"", kB}});
    std::vector<std::pair<uint8_t, Bytes>> pages;
    for (int b = 0; b < 8; ++b) pages.push_back({static_cast<uint8_t>(b + 3), banks[b]});
    ExpectScreens(ReadZ80Screens(Z80v23(23, 3, 0x00, pages, compressed)), {{"", bank5}});
    ExpectScreens(ReadZ80Screens(Z80v23(23, 3, 0x08, pages, compressed)), {{"", bank7}});
    ExpectScreens(ReadZ80Screens(Z80v23(55, 4, 0x0F, pages, compressed)), {{"", bank7}});
    // v3 mode 3 is a 48K machine: page 8, whatever the paging byte says.
    ExpectScreens(ReadZ80Screens(Z80v23(54, 3, 0x08, pages, compressed)), {{"", bank5}});
  }
}

TEST(Z80Reader, CutAndEmptyPages) {
  Bytes v1 = Z80v1(Ram48(kA), false);
  v1.resize(30 + 6000);
  EXPECT_TRUE(ReadZ80Screens(v1).empty());
  Bytes v2 = Z80v23(23, 0, 0, {{8, Ram48(kA)}}, false);  // page longer than the file holds
  v2.resize(v2.size() - 20000);
  ExpectScreens(ReadZ80Screens(v2), {{"", kA}});
  EXPECT_TRUE(ReadZ80Screens(Z80v23(23, 0, 0, {{4, Bytes(16384, 0)}}, true)).empty());
  EXPECT_TRUE(ReadZ80Screens(Bytes(29, 1)).empty());
}

TEST(SzxReader, RampPagesZlibAndRaw) {
  const std::vector<Bytes> banks = Banks128();
  const Bytes bank5 = Slice(banks[5], 0), bank7 = Slice(banks[7], 0);
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "zlib" : "raw");
    const std::vector<std::pair<uint8_t, Bytes>> pages48 = {{5, banks[5]}, {2, banks[2]}, {0, banks[0]}};
    ExpectScreens(ReadSzxScreens(Szx(1, 0x08, pages48, compressed)), {{"", bank5}});  // 48K ignores paging
    std::vector<std::pair<uint8_t, Bytes>> pages;
    for (int b = 0; b < 8; ++b) pages.push_back({static_cast<uint8_t>(b), banks[b]});
    ExpectScreens(ReadSzxScreens(Szx(2, 0x00, pages, compressed)), {{"", bank5}});
    ExpectScreens(ReadSzxScreens(Szx(2, 0x08, pages, compressed)), {{"", bank7}});
  }
}

TEST(SzxReader, DamagedStreamsAndCutFiles) {
  const std::vector<Bytes> banks = Banks128();
  Bytes szx = Szx(1, 0, {{5, banks[5]}}, true);
  // Zeros over the deflate data: the stream breaks before 6912 bytes came out.
  std::fill(szx.end() - static_cast<long>(szx.size() / 2), szx.end(), 0);
  EXPECT_TRUE(ReadSzxScreens(szx).empty());
  Bytes raw = Szx(1, 0, {{5, banks[5]}}, false);
  raw.resize(raw.size() - 16384 + 6912);  // cut right after the screen
  ExpectScreens(ReadSzxScreens(raw), {{"", Slice(banks[5], 0)}});
  raw.pop_back();
  EXPECT_TRUE(ReadSzxScreens(raw).empty());
}

TEST(TrdosReaders, TrdSclAndHobeta) {
  const std::vector<TrdosFile> files = {
      {"boot", 'B', 100, Bytes(500, 7)},
      {"pic1", 'C', 16384, kA},
      {"deleted", 'C', 16384, kB},
      {"pic2", 'C', 32768, kC},  // loads elsewhere
      {"data", 'C', 16384, Bytes(6913, 1)},
  };
  ExpectScreens(ReadTrdScreens(Trd(files, 160, 2)), {{"pic1", kA}, {"pic2", kC}});
  // A short image of 7 tracks, the screens inside it; the last file runs past its end.
  ExpectScreens(ReadTrdScreens(Trd(files, 7)), {{"pic1", kA}, {"deleted", kB}, {"pic2", kC}});
  // An image cut inside the second screen.
  Bytes cut = Trd(files, 160);
  cut.resize((16 + 2 + 27 + 10) * 256);
  ExpectScreens(ReadTrdScreens(cut), {{"pic1", kA}});

  ExpectScreens(ReadSclScreens(Scl(files)), {{"pic1", kA}, {"deleted", kB}, {"pic2", kC}});
  Bytes sclCut = Scl(files);
  sclCut.resize(9 + 5 * 14 + 2 * 256 + 6912 + 100);
  ExpectScreens(ReadSclScreens(sclCut), {{"pic1", kA}});
  // pic1's entry damaged to say it takes no sectors: it gives no screen, and
  // the files after it are read on from where its data starts, each once.
  Bytes sclDamaged = Scl(files);
  sclDamaged[9 + 1 * 14 + 13] = 0;
  ExpectScreens(ReadSclScreens(sclDamaged), {{"deleted", kA}, {"pic2", kB}});

  for (bool good : {true, false}) {
    ExpectScreens(ReadHobetaScreens(Hobeta({"screen", 'C', 16384, kA}, good)), {{"screen", kA}});
    ExpectScreens(ReadHobetaScreens(Hobeta({"any", 'B', 0, kB}, good)), {{"any", kB}});
  }
  EXPECT_TRUE(ReadHobetaScreens(Hobeta({"short", 'C', 16384, Bytes(6144, 1)})).empty());
}

TEST(ContainerKind, ExtensionThenMagic) {
  const Bytes tzx = Tzx({}), szx = Szx(1, 0, {}, false), scl = Scl({});
  struct Case {
    const char* name;
    Bytes bytes;
    ContainerKind kind;
  };
  const std::vector<Case> cases = {
      {"GAME.TAP", Bytes(10, 0), ContainerKind::Tap},
      {"game.tap", tzx, ContainerKind::Tzx},  // the magic decides
      {"GAME.TZX", tzx, ContainerKind::Tzx},
      {"GAME.TZX", Bytes(10, 0), ContainerKind::None},  // no magic
      {"GAME.SNA", Bytes(10, 0), ContainerKind::Sna},
      {"game.z80", Bytes(10, 0), ContainerKind::Z80},
      {"GAME.SZX", szx, ContainerKind::Szx},
      {"GAME.SZX", Bytes(10, 0), ContainerKind::None},
      {"DISK.TRD", Bytes(10, 0), ContainerKind::Trd},
      {"DISK.SCL", scl, ContainerKind::Scl},
      {"PIC.$C", Bytes(10, 0), ContainerKind::Hobeta},
      {"pic.$b", Bytes(10, 0), ContainerKind::Hobeta},
      {"PIC.SCR", tzx, ContainerKind::None},  // another extension: never a container
      {"TAP", Bytes(10, 0), ContainerKind::None},
      {"C:\\GAMES.TAP\\PIC", Bytes(10, 0), ContainerKind::None},  // a dotted folder
      {"/home/u/zx.d/Game.TZX", tzx, ContainerKind::Tzx},
  };
  for (const Case& c : cases) EXPECT_EQ(ContainerKindOf(c.name, c.bytes), c.kind) << c.name;
  EXPECT_EQ(ContainerTag(ContainerKind::Trd), "trd");
}

}  // namespace
