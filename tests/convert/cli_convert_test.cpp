// The converter for scripts: files converted by content (PNG and GIF read
// back against the colours the viewer shows, the four writer kinds against
// the Convert dialog's writers), names, existing targets, bad files, options.
#include "convert/cli_convert.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdlib>

#include "convert/cli_options.h"
#include "convert/image_readback.h"
#include "formats/bmp_fixture.h"
#include "formats/scr_fixture.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/dos/dos_test_hooks.h"
#include "sample_pictures.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

class Converter : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ResetDisplayOptions();
    for (const SampleFile& sample : AllSamples()) drive.Write(sample.name, sample.data);
  }
  // Runs the converter with `args`; its stderr in `errors`.
  int Convert(std::vector<std::string> args) {
    // "@name" (also after "--out=") is a file under the drive's root.
    for (std::string& arg : args) {
      const size_t at = arg.rfind("@", 0) == 0 ? 0 : arg.rfind("=@");
      if (at != std::string::npos)
        arg = arg.substr(0, at == 0 ? 0 : at + 1) +
              (drive.root / arg.substr(at == 0 ? 1 : at + 2)).string();
    }
    testing::internal::CaptureStderr();
    const int code = RunConvertCommand(args);
    errors = testing::internal::GetCapturedStderr();
    return code;
  }
  fs::path At(const std::string& name) const { return drive.root / name; }
  TempDrive drive;
  std::string errors;
};

void ExpectSameImage(const RgbImage& got, const RgbImage& want) {
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (got.At(x, y) != want.At(x, y)) {
        ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
        return;
      }
}

std::vector<std::string> SampleNames() {
  std::vector<std::string> names;
  for (const SampleFile& sample : AllSamples()) names.push_back(sample.name);
  return names;
}

TEST_F(Converter, PngShowsEveryFormatInTheViewersColours) {
  for (const std::string& name : SampleNames()) {
    SCOPED_TRACE(name);
    const fs::path source = At(name);
    const fs::path target = At(source.stem().string() + ".png");
    fs::remove(target);
    ASSERT_EQ(Convert({"png", source.string()}), 0) << errors;
    PngInfo png;
    ASSERT_TRUE(ReadPng(target, png));
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    const RgbImage want = ViewerColours(name);
    // Only the colours shown: at most the 16 Spectrum colours, except in
    // pictures of colours of their own (ULA+, blends of two frames).
    std::vector<Rgb> shown(want.pixels);
    std::sort(shown.begin(), shown.end());
    const auto distinct = std::unique(shown.begin(), shown.end()) - shown.begin();
    EXPECT_LE(png.paletteSize, std::max<std::ptrdiff_t>(16, distinct));
    ExpectSameImage(png.image, want);
  }
}

TEST_F(Converter, LargerPicturesAreWrittenWhole) {
  // Border screens 384 x 304; Timex hi-res 512 x 192 with every row twice.
  const std::pair<const char*, std::pair<int, int>> cases[] = {
      {"border.bsc", {384, 304}}, {"border.bmc4", {384, 304}}, {"hires.scr", {512, 384}}};
  for (const auto& [name, size] : cases) {
    SCOPED_TRACE(name);
    fs::remove(At(fs::path(name).stem().string() + ".png"));
    ASSERT_EQ(Convert({"png", "@" + std::string(name)}), 0) << errors;
    PngInfo png;
    ASSERT_TRUE(ReadPng(At(fs::path(name).stem().string() + ".png"), png));
    EXPECT_EQ(png.image.width, size.first);
    EXPECT_EQ(png.image.height, size.second);
  }
  // The hi-res ink from the port byte (blue, 49 -> 199) on its complement.
  PngInfo png;
  ASSERT_TRUE(ReadPng(At("hires.png"), png));
  EXPECT_EQ(png.image.At(0, 0), (Rgb{199, 199, 0}));
  EXPECT_EQ(png.image.At(0, 1), (Rgb{199, 199, 0}));
  // The bsc border's first byte: runs of colours 0 and 3 (magenta).
  ASSERT_TRUE(ReadPng(At("border.png"), png));
  EXPECT_EQ(png.image.At(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(png.image.At(8, 0), (Rgb{199, 0, 199}));
}

TEST_F(Converter, PngColoursAreTheSixBitLevelsExpanded) {
  // Blue ink on yellow paper, the right half BRIGHT: 49 shows as 199, 63 as 255.
  drive.Write("levels.scr", MakeScr([](int x, int) { return x % 16 < 8; },
                                    [](int, int column) -> uint8_t {
                                      return (column >= 16 ? 0x40 : 0) | (6 << 3) | 1;
                                    }));
  ASSERT_EQ(Convert({"png", "--scale", "2", "@levels.scr"}), 0) << errors;
  PngInfo png;
  ASSERT_TRUE(ReadPng(At("levels.png"), png));
  ASSERT_EQ(png.image.width, 512);
  ASSERT_EQ(png.image.height, 384);
  // clang-format off
  struct Probe { int x, y; Rgb colour; };
  const Probe probes[] = {
      {0,   0,   {0, 0, 199}},    {15,  1,   {0, 0, 199}},     // a 2x2 block of normal ink
      {16,  0,   {199, 199, 0}},  {31,  383, {199, 199, 0}},   // normal paper
      {256, 10,  {0, 0, 255}},    {272, 10,  {255, 255, 0}},   // bright ink and paper
  };
  // clang-format on
  for (const Probe& p : probes) EXPECT_EQ(png.image.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(Converter, ScaleMakesWholeBlocks) {
  for (int scale : {1, 3, 8}) {
    SCOPED_TRACE(scale);
    for (const char* ext : {".png", ".gif"}) fs::remove(At(std::string("testcard") + ext));
    ASSERT_EQ(Convert({"png", "--scale", std::to_string(scale), "@testcard.scr"}), 0) << errors;
    ASSERT_EQ(Convert({"gif", "--scale=" + std::to_string(scale), "@testcard.scr"}), 0) << errors;
    const RgbImage want = Scaled(ViewerColours("TESTCARD.SCR"), scale);
    PngInfo png;
    ASSERT_TRUE(ReadPng(At("testcard.png"), png));
    ExpectSameImage(png.image, want);
    GifInfo gif;
    ASSERT_TRUE(ReadGif(At("testcard.gif"), gif));
    ASSERT_FALSE(gif.frames.empty());
    ExpectSameImage(gif.frames[0].image, want);
  }
}

TEST_F(Converter, GifHasBothFlashPhasesWhenFlashShows) {
  ASSERT_EQ(Convert({"gif", "@testcard.scr"}), 0) << errors;
  GifInfo gif;
  ASSERT_TRUE(ReadGif(At("testcard.gif"), gif));
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_TRUE(gif.loopsForever);
  for (const GifFrame& frame : gif.frames) EXPECT_EQ(frame.delayCentiseconds, 60);
  // The second frame is what the window shows after the 11 ticks of one swap.
  ExpectSameImage(gif.frames[0].image, ViewerColours("TESTCARD.SCR"));
  ExpectSameImage(gif.frames[1].image, ViewerColours("TESTCARD.SCR", 11));
  EXPECT_NE(gif.frames[0].image.pixels, gif.frames[1].image.pixels);
}

TEST_F(Converter, FurtherFormatsBlinkWhereTheyHaveFlashAndNowhereElse) {
  // Multicolour and border screens blink; ULA+ and blends never do.
  for (const char* name : {"multi.mlt", "border.bsc"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Convert({"gif", "@" + std::string(name)}), 0) << errors;
    GifInfo gif;
    ASSERT_TRUE(ReadGif(At(fs::path(name).stem().string() + ".gif"), gif));
    ASSERT_EQ(gif.frames.size(), 2u);
    ExpectSameImage(gif.frames[0].image, ViewerColours(name));
    ExpectSameImage(gif.frames[1].image, ViewerColours(name, 11));
  }
  for (const char* name : {"ulaplus.scr", "giga.img", "multi1.mg1"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Convert({"gif", "@" + std::string(name)}), 0) << errors;
    GifInfo gif;
    ASSERT_TRUE(ReadGif(At(fs::path(name).stem().string() + ".gif"), gif));
    ASSERT_EQ(gif.frames.size(), 1u);
    ExpectSameImage(gif.frames[0].image, ViewerColours(name, 11));
  }
}

TEST_F(Converter, GifIsStillWithoutVisibleFlash) {
  // FLASH cells whose ink equals their paper look the same in both phases.
  drive.Write("sameink.scr", MakeScr(InkPattern, [](int, int) -> uint8_t { return 0x80 | 0x12; }));
  drive.Write("plain.scr", MakeScr(InkPattern, [](int, int) -> uint8_t { return 0x0E; }));
  for (const char* name :
       {"sameink.scr", "plain.scr", "testcard.xpv", "colour16.bmp", "mono.bmp"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Convert({"gif", "@" + std::string(name)}), 0) << errors;
    GifInfo gif;
    ASSERT_TRUE(ReadGif(At(fs::path(name).stem().string() + ".gif"), gif));
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_FALSE(gif.loopsForever);
    ExpectSameImage(gif.frames[0].image, ViewerColours(name));
  }
}

bool HaveImageMagick() {
  return std::system("command -v convert >/dev/null 2>&1") == 0;
}

TEST_F(Converter, ImageMagickReadsTheSamePixelsAndDelays) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed; cross-check skipped";
  ASSERT_EQ(Convert({"png", "--scale", "2", "@testcard.scr"}), 0) << errors;
  ASSERT_EQ(Convert({"gif", "@testcard.scr"}), 0) << errors;
  const std::string png = At("testcard.png").string(), raw = At("testcard.rgb").string();
  ASSERT_EQ(std::system(("convert '" + png + "' -depth 8 'rgb:" + raw + "'").c_str()), 0);
  const Bytes bytes = ReadHostFile(raw);
  const RgbImage want = Scaled(ViewerColours("TESTCARD.SCR"), 2);
  ASSERT_EQ(bytes.size(), want.pixels.size() * 3);
  for (size_t i = 0; i < want.pixels.size(); ++i)
    ASSERT_EQ((Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]}), want.pixels[i]) << i;

  const std::string delays = At("delays.txt").string();
  ASSERT_EQ(std::system(("identify -format '%T %n;' '" + At("testcard.gif").string() + "' > '" +
                         delays + "'")
                            .c_str()),
            0);
  const Bytes text = ReadHostFile(delays);
  EXPECT_EQ(std::string(text.begin(), text.end()), "60 2;60 2;");
}

// What the file manager's Convert dialog writes for one file: a folder of
// its own holding only `source`, the file selected with "*", F4, the dialog's
// row, Enter (and Yes when the target is the source itself).
Bytes DialogOutput(int row, const std::string& source, const Bytes& bytes,
                   const std::string& target, bool ontoItself) {
  TempDrive folder;
  folder.Write(source, bytes);
  std::vector<ScriptStep> steps = {{nullptr, "*"}, {nullptr, std::string(kPressF4)}};
  for (int i = 1; i < row; ++i) steps.push_back({nullptr, std::string(kPressDown)});
  steps.push_back({nullptr, std::string(kPressEnter)});
  if (ontoItself) steps.push_back({nullptr, std::string(kPressEnter)});  // "Yes"
  steps.push_back({nullptr, std::string(kPressF10)});
  EXPECT_EQ(RunScript({"/s1"}, steps), steps.size());
  fs::path written;
  EXPECT_TRUE(DosToHostPath("C:\\" + target, written));
  return ReadHostFile(written);
}

TEST_F(Converter, WriterKindsEqualTheConvertDialogByteForByte) {
  struct Case {
    const char* kind;
    const char* source;
    const char* target;  // beside the source
    int dialogRow;       // to BMP, to XPV, to SCR, XPC<=>XPV
    const char* dialogTarget;
  };
  // clang-format off
  const Case cases[] = {
      {"bmp",  "testcard.scr", "testcard.bmp", 1, "TESTCARD.BMP"},
      {"bmp",  "colour16.bmp", "colour16.bmp", 1, "COLOUR16.BMP"},  // onto itself, forced
      {"bmp",  "testcard.xpv", "testcard.bmp", 1, "TESTCARD.BMP"},
      {"xpv",  "hobeta.scr",   "hobeta.xpv",   2, "HOBETA.XPV"},
      {"xpv",  "mono.bmp",     "mono.xpv",     2, "MONO.XPV"},
      {"scr",  "mono.bmp",     "mono.scr",     3, "MONO.SCR"},
      {"swap", "testcard.xpc", "testcard.xpv", 4, "TESTCARD.XPV"},
      {"swap", "testcard.xpv", "testcard.xpc", 4, "TESTCARD.XPC"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.source);
    const Bytes original = ReadHostFile(At(c.source));
    const Bytes want = DialogOutput(c.dialogRow, c.source, original, c.dialogTarget,
                                    std::string(c.source) == c.target);
    DosSetDrives({{'C', drive.root}}, 'C');
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(Convert({c.kind, "--force", "@" + std::string(c.source)}), 0) << errors;
    EXPECT_EQ(ReadHostFile(At(c.target)), want);
    drive.Write(c.source, original);  // a conversion onto itself replaced it
  }
}

TEST_F(Converter, FilesTheKindCannotTakeAreReportedAndTheOthersConverted) {
  drive.Write("short.scr", Bytes(100, 0));
  fs::create_directory(At("folder.scr"));
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> written;
    std::vector<std::string> complaints;  // one stderr line each, in order
    long readFailsAfter = -1;  // a read error the host reports after so many bytes
  };
  // clang-format off
  const Case cases[] = {
      {{"png", "@testcard.scr", "@short.scr", "@mono.bmp"}, {"testcard.png", "mono.png"},
       {"short.scr: not a picture"}},
      {{"png", "@nosuch.scr", "-", "@folder.scr", "@hobeta.scr"}, {"hobeta.png"},
       {"nosuch.scr: no such file", "-: standard input is not accepted",
        "folder.scr: is a directory"}},
      {{"scr", "@colour16.bmp", "@testcard.scr", "@mono.bmp"}, {"mono.scr"},
       {"colour16.bmp: not a 2-colour 256x192 BMP", "testcard.scr: not a 2-colour 256x192 BMP"}},
      {{"swap", "@testcard.scr", "@testcard.xpc"}, {"testcard.xpv"},
       {"testcard.scr: not an XPC or XPV file"}},
      // A damaged disk: no picture cut short is written, and the line says so.
      {{"bmp", "@testcard.scr", "@short.scr"}, {},
       {"testcard.scr: cannot be read", "short.scr: not a picture (100 bytes"}, 100},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    for (const std::string& name : c.written) fs::remove(At(name));
    DosInjectReadFailure(c.readFailsAfter);
    EXPECT_EQ(Convert(c.args), 1);
    DosInjectReadFailure(-1);
    EXPECT_FALSE(fs::exists(At("testcard.bmp")));
    for (const std::string& name : c.written) EXPECT_TRUE(fs::exists(At(name))) << name;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = errors.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(errors.substr(start, end - start));
    ASSERT_EQ(lines.size(), c.complaints.size()) << errors;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind("velonyx: ", 0), 0u) << lines[i];
      EXPECT_NE(lines[i].find(c.complaints[i]), std::string::npos) << lines[i];
    }
  }
  // Nothing but the pictures asked for was written: no temporary files left.
  for (const auto& entry : fs::directory_iterator(drive.root))
    EXPECT_NE(entry.path().filename().string().rfind(".velonyx", 0), 0u) << entry.path();
}

TEST_F(Converter, ExistingTargetsSurviveWithoutForce) {
  const Bytes old = {'o', 'l', 'd'};
  drive.Write("testcard.png", old);
  drive.Write("mono.png", old);
  EXPECT_EQ(Convert({"png", "@testcard.scr", "@mono.bmp", "@hobeta.scr"}), 1);
  EXPECT_EQ(ReadHostFile(At("testcard.png")), old);
  EXPECT_EQ(ReadHostFile(At("mono.png")), old);
  EXPECT_TRUE(fs::exists(At("hobeta.png")));
  EXPECT_NE(errors.find("testcard.png: exists"), std::string::npos) << errors;

  // --force replaces them, read-only ones too, through the safe replace.
  fs::permissions(At("mono.png"), fs::perms::owner_read);
  EXPECT_EQ(Convert({"png", "--force", "@testcard.scr", "@mono.bmp"}), 0) << errors;
  PngInfo png;
  EXPECT_TRUE(ReadPng(At("testcard.png"), png));
  EXPECT_TRUE(ReadPng(At("mono.png"), png));
}

TEST_F(Converter, TargetsAreNamedAfterTheSource) {
  fs::create_directory(At("out"));
  drive.Write("GAME.SCR", TestCardScr());
  drive.Write("my shot.v2.scr", TestCardScr());
  drive.Write("noext", TestCardScr());
  drive.Write("old.dir/pic.xpv", TestCardXpv());  // a dotted folder: the name still says XPV
  struct Case {
    std::vector<std::string> args;
    std::string target;
  };
  // clang-format off
  const Case cases[] = {
      {{"png", "@GAME.SCR"},                    "GAME.PNG"},
      {{"gif", "@my shot.v2.scr"},              "my shot.v2.gif"},
      {{"bmp", "@noext"},                       "noext.bmp"},
      {{"xpv", "--out", "@out", "@testcard.scr"}, "out/testcard.xpv"},
      {{"png", "@testcard.xpc", "--out=@out"},  "out/testcard.png"},
      {{"swap", "@old.dir/pic.xpv"},            "old.dir/pic.xpc"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_EQ(Convert(c.args), 0) << errors;
    EXPECT_TRUE(fs::is_regular_file(At(c.target)));
  }
  // XPV planes swapped to XPC order read as the same picture again.
  EXPECT_EQ(ReadHostFile(At("old.dir/pic.xpc")), TestCardXpc());
}

TEST_F(Converter, ABadCommandLineConvertsNothing) {
  const std::vector<std::string> bad[] = {
      {"png", "--out", "@nosuch", "@testcard.scr"},    // no such output folder
      {"png", "--out", "@mono.bmp", "@testcard.scr"},  // a file, not a folder
      {"jpeg", "@testcard.scr"},
      {"png", "--scale", "9", "@testcard.scr"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    EXPECT_EQ(Convert(args), 1);
    EXPECT_EQ(errors.rfind("velonyx: ", 0), 0u) << errors;
    EXPECT_FALSE(fs::exists(At("testcard.png")));
  }
}

TEST_F(Converter, ACaseClashIsFoundWhetherTheFolderIsAskedNameByNameOrRead) {
  // A few short names are asked of the folder one by one; many, or long
  // ones, read it whole. Either way the last target clashes.
  const Bytes old = {'o', 'l', 'd'};
  for (const auto& [count, stem] : std::vector<std::pair<int, std::string>>{
           {1, "P"}, {20, "Q"}, {2, "LONGNAMEX"}}) {
    SCOPED_TRACE(stem);
    std::vector<std::string> args = {"png", "--force"};
    for (int i = 0; i < count; ++i) {
      const std::string name = stem + std::to_string(i);
      drive.Write(name + ".SCR", TestCardScr());
      args.push_back("@" + name + ".SCR");
    }
    std::string last = stem + std::to_string(count - 1) + ".png";
    std::transform(last.begin(), last.end(), last.begin(), ::tolower);
    drive.Write(last, old);
    EXPECT_EQ(Convert(args), 1);
    EXPECT_NE(errors.find("clashes with " + last), std::string::npos) << errors;
    EXPECT_EQ(ReadHostFile(At(last)), old);
    for (int i = 0; i + 1 < count; ++i)
      EXPECT_TRUE(fs::exists(At(stem + std::to_string(i) + ".PNG"))) << i;
  }
}

TEST_F(Converter, ATargetDifferingOnlyInCaseIsNotTakenForAnother) {
  const Bytes old = {'o', 'l', 'd'};
  drive.Write("GAME.SCR", TestCardScr());
  drive.Write("game.png", old);
  EXPECT_EQ(Convert({"png", "--force", "@GAME.SCR"}), 1);
  EXPECT_NE(errors.find("clashes with game.png"), std::string::npos) << errors;
  EXPECT_EQ(ReadHostFile(At("game.png")), old);
  EXPECT_FALSE(fs::exists(At("GAME.PNG")));
}

TEST(ConverterOptions, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    CliKind kind;
    int scale;
    std::string out;
    bool force;
    size_t files;
  };
  // clang-format off
  const Case cases[] = {
      {{"png", "a.scr"},                                true,  CliKind::Png,  1, "",  false, 1},
      {{"gif", "--scale", "8", "--force", "a", "b"},    true,  CliKind::Gif,  8, "",  true,  2},
      {{"bmp", "a", "--out", "d", "b"},                 true,  CliKind::Bmp,  1, "d", false, 2},
      {{"swap", "--", "--force", "-"},                  true,  CliKind::Swap, 1, "",  false, 2},
      {{"xpv", "-", "a"},                               true,  CliKind::Xpv,  1, "",  false, 2},
      {{"scr", "--out=d", "a"},                         true,  CliKind::Scr,  1, "d", false, 1},
      {{},                                              false, CliKind::Png,  1, "",  false, 0},
      {{"jpg", "a"},                                    false, CliKind::Png,  1, "",  false, 0},
      {{"PNG", "a"},                                    false, CliKind::Png,  1, "",  false, 0},
      {{"png"},                                         false, CliKind::Png,  1, "",  false, 0},
      {{"png", "--scale", "0", "a"},                    false, CliKind::Png,  1, "",  false, 0},
      {{"png", "--scale", "9", "a"},                    false, CliKind::Png,  1, "",  false, 0},
      {{"png", "--scale", "2x", "a"},                   false, CliKind::Png,  1, "",  false, 0},
      {{"png", "a", "--scale"},                         false, CliKind::Png,  1, "",  false, 0},
      {{"bmp", "--scale", "2", "a"},                    false, CliKind::Png,  1, "",  false, 0},
      {{"png", "--out", "", "a"},                       false, CliKind::Png,  1, "",  false, 0},
      {{"png", "--quiet", "a"},                         false, CliKind::Png,  1, "",  false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    CliRequest request;
    std::string error;
    ASSERT_EQ(ParseCliArgs(c.args, request, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.scale, c.scale);
    EXPECT_EQ(request.outDir, c.out);
    EXPECT_EQ(request.force, c.force);
    EXPECT_EQ(request.files.size(), c.files);
  }
}

}  // namespace

namespace {

// The real binary, with no display to open: the converter never starts the
// window; its exit code tells whether every file converted.
TEST_F(Converter, TheProgramConvertsWithoutADisplay) {
  fs::create_directory(At("out"));
  const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '" +
                          std::string(VELONYX_BINARY) + "' --convert ";
  const std::string quiet = " 2>/dev/null";
  EXPECT_EQ(
      std::system((run + "png --out '" + At("out").string() + "' '" + At("testcard.scr").string() +
                   "' '" + At("mono.bmp").string() + "'" + quiet)
                      .c_str()),
      0);
  EXPECT_TRUE(fs::exists(At("out/testcard.png")));
  EXPECT_TRUE(fs::exists(At("out/mono.png")));
  const int code = std::system(
      (run + "gif '" + At("nosuch.scr").string() + "' '" + At("hobeta.scr").string() + "'" + quiet)
          .c_str());
  EXPECT_EQ(WEXITSTATUS(code), 1);
  EXPECT_TRUE(fs::exists(At("hobeta.gif")));

  const fs::path help = At("help.txt");
  ASSERT_EQ(std::system(
                ("'" + std::string(VELONYX_BINARY) + "' --help > '" + help.string() + "'").c_str()),
            0);
  const Bytes text = ReadHostFile(help);
  EXPECT_NE(std::string(text.begin(), text.end()).find("velonyx --convert KIND"),
            std::string::npos);
}

// Started with stderr closed (2>&-), the complaints go nowhere: never into
// a target opened under the number stderr would have.
TEST_F(Converter, ClosedStandardStreamsLeaveTheTargetsWhole) {
  constexpr int kFiles = 40;  // every other one no picture
  std::string files;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "c" + std::to_string(i);
    drive.Write(name + ".scr", i % 2 == 0 ? TestCardScr() : Bytes(5, 0));
    files += " '" + At(name + ".scr").string() + "'";
  }
  for (const char* kind : {"png", "bmp"}) {
    SCOPED_TRACE(kind);
    const std::string run = "'" + std::string(VELONYX_BINARY) + "' --convert " + kind;
    EXPECT_EQ(WEXITSTATUS(std::system((run + files + " 2>&-").c_str())), 1);
    for (int i = 0; i < kFiles; i += 2) {
      const Bytes made = ReadHostFile(At("c" + std::to_string(i) + "." + kind));
      EXPECT_EQ(std::string(made.begin(), made.end()).find("velonyx:"), std::string::npos) << i;
    }
  }
  for (int i = 0; i < kFiles; i += 2) {
    PngInfo png;
    ASSERT_TRUE(ReadPng(At("c" + std::to_string(i) + ".png"), png));
    ExpectSameImage(png.image, ViewerColours("TESTCARD.SCR"));
    EXPECT_EQ(ReadHostFile(At("c" + std::to_string(i) + ".bmp")).size(), 24694u);
  }
}

// A help text that never reached its file is no success: `> /dev/full`
// ends with 1 and says why on stderr.
TEST_F(Converter, AHelpTextThatCannotBeWrittenIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* args : {"--help", "--convert --help", "/?"}) {
    SCOPED_TRACE(args);
    const std::string errors = At("errors.txt").string();
    const int code = std::system(("'" + std::string(VELONYX_BINARY) + "' " + args +
                                  " > /dev/full 2> '" + errors + "'")
                                     .c_str());
    EXPECT_EQ(WEXITSTATUS(code), 1);
    const Bytes said = ReadHostFile(errors);
    EXPECT_EQ(std::string(said.begin(), said.end()),
              "velonyx: write error: No space left on device\n");
  }
}

// Images made ahead hold their files open until named: under a small limit
// on open files fewer are made ahead, and every file still converts.
TEST_F(Converter, ASmallOpenFileLimitConvertsEveryFile) {
  std::string files;
  for (int i = 0; i < 120; ++i) {
    drive.Write("many/m" + std::to_string(i) + ".scr", TestCardScr());
    files += " '" + At("many/m" + std::to_string(i) + ".scr").string() + "'";
  }
  for (const char* kind : {"png", "gif"}) {
    SCOPED_TRACE(kind);
    const std::string run = "ulimit -n 32 && '" + std::string(VELONYX_BINARY) + "' --convert " +
                            kind + files + " 2>'" + At("errors").string() + "'";
    const int code = std::system(run.c_str());
    const Bytes errorText = ReadHostFile(At("errors"));
    EXPECT_EQ(WEXITSTATUS(code), 0) << std::string(errorText.begin(), errorText.end());
    for (int i = 0; i < 120; ++i)
      EXPECT_TRUE(fs::exists(At("many/m" + std::to_string(i) + "." + kind))) << i;
  }
}

}  // namespace

namespace {

bool HaveScript() {
  return std::system("command -v script >/dev/null 2>&1") == 0;
}

// Many files with stderr on a terminal show how far the conversion got; in a
// pipe there is no progress line, only the complaints.
TEST_F(Converter, ProgressLineOnlyOnATerminal) {
  if (!HaveScript()) GTEST_SKIP() << "script(1) is not installed; no terminal to test with";
  std::string files;
  for (int i = 0; i < 24; ++i) {
    drive.Write("many/p" + std::to_string(i) + ".scr", TestCardScr());
    files += " '" + At("many/p" + std::to_string(i) + ".scr").string() + "'";
  }
  const std::string command = "'" + std::string(VELONYX_BINARY) + "' --convert png --force" + files;
  const fs::path onTerminal = At("terminal.txt"), inPipe = At("pipe.txt");
  ASSERT_EQ(
      std::system(("script -qec \"" + command + "\" /dev/null > '" + onTerminal.string() + "' 2>&1")
                      .c_str()),
      0);
  ASSERT_EQ(std::system((command + " 2> '" + inPipe.string() + "'").c_str()), 0);
  const Bytes terminal = ReadHostFile(onTerminal), pipe = ReadHostFile(inPipe);
  EXPECT_NE(std::string(terminal.begin(), terminal.end()).find("converting 24/24"),
            std::string::npos);
  EXPECT_TRUE(pipe.empty()) << std::string(pipe.begin(), pipe.end());
}

}  // namespace

namespace {

// The image kinds write by host path: what stands at the target decides.
TEST_F(Converter, ImageTargetsThatAreNoPlainNewFile) {
  const Bytes old = {'o', 'l', 'd'};
  drive.Write("shot.png", TestCardScr());  // a screen that is named like its own target
  drive.Write("real.png", old);
  fs::create_symlink("real.png", At("linked.png"));
  drive.Write("linked.scr", TestCardScr());
  fs::permissions(At("real.png"), fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(At("dir.png"));
  drive.Write("dir.scr", TestCardScr());
  ASSERT_EQ(mkfifo(At("pipe.scr").c_str(), 0600), 0);

  EXPECT_EQ(Convert({"png", "--force", "@shot.png", "@linked.scr", "@dir.scr", "@pipe.scr"}), 1);
  EXPECT_NE(errors.find("shot.png: is the file being converted"), std::string::npos) << errors;
  EXPECT_NE(errors.find("dir.png: is a directory"), std::string::npos) << errors;
  EXPECT_NE(errors.find("pipe.scr: cannot be read"), std::string::npos) << errors;
  EXPECT_EQ(ReadHostFile(At("shot.png")), TestCardScr());
  // A link stays a link; the file it leads to is replaced and keeps its
  // mode bits, made writable for the owner.
  EXPECT_TRUE(fs::is_symlink(At("linked.png")));
  PngInfo png;
  EXPECT_TRUE(ReadPng(At("real.png"), png));
  EXPECT_EQ(fs::status(At("real.png")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  for (const auto& entry : fs::directory_iterator(drive.root))
    EXPECT_NE(entry.path().filename().string().rfind(".velonyx", 0), 0u) << entry.path();
}

// No kind replaces the file it converts through a link standing at the
// target, even with --force: the source would hold another format's bytes.
TEST_F(Converter, NoKindReplacesTheFileItConvertsThroughALink) {
  struct Case {
    const char* kind;
    const char* source;  // a sample
    const char* target;  // a link to the source
  };
  // clang-format off
  const Case cases[] = {
      {"bmp",  "testcard.xpc", "testcard.bmp"},
      {"xpv",  "testcard.scr", "testcard.xpv"},
      {"swap", "testcard.xpc", "testcard.xpv"},
      {"scr",  "mono.bmp",     "mono.scr"},
      {"png",  "testcard.scr", "testcard.png"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.source);
    const Bytes before = ReadHostFile(At(c.source));
    fs::remove(At(c.target));
    fs::create_symlink(c.source, At(c.target));
    EXPECT_EQ(Convert({c.kind, "--force", "@" + std::string(c.source)}), 1);
    EXPECT_NE(errors.find(std::string(c.target) + ": is the file being converted; not replaced"),
              std::string::npos)
        << errors;
    EXPECT_EQ(ReadHostFile(At(c.source)), before);
    fs::remove(At(c.target));
  }
}

// Files convert side by side, yet the outcome is that of converting them in
// turn: complaints in command-line order, a target named twice (in any case)
// written by the first file that names it.
TEST_F(Converter, ManyFilesComplainInOrderAndShareNoTarget) {
  const Bytes mono = ReadHostFile(At("mono.bmp"));
  drive.Write("twice/GAME.scr", TestCardScr());
  drive.Write("twice/game.scr", TestCardScr());
  drive.Write("twice/game.bmp", mono);
  std::vector<std::string> args = {"png"};
  std::vector<std::string> complaints;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "many/p" + std::to_string(i) + ".scr";
    if (i % 37 == 5) {
      complaints.push_back(At(name).string() + ": no such file");
    } else {
      drive.Write(name, TestCardScr());
    }
    args.push_back("@" + name);
    if (i == 200) {  // past the first few batches
      for (const char* twice : {"twice/game.bmp", "twice/GAME.scr", "twice/game.scr"})
        args.push_back("@" + std::string(twice));
      complaints.push_back(At("twice/GAME.png").string() + ": clashes with game.png");
      complaints.push_back(At("twice/game.png").string() + ": exists; not replaced");
    }
  }
  EXPECT_EQ(Convert(args), 1);
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = errors.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(errors.substr(start, end - start));
  ASSERT_EQ(lines.size(), complaints.size()) << errors;
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find(complaints[i]), std::string::npos) << lines[i];
  // The 2-colour BMP came first: its picture is the one in game.png.
  PngInfo png;
  ASSERT_TRUE(ReadPng(At("twice/game.png"), png));
  ExpectSameImage(png.image, ViewerColours("MONO.BMP"));
  EXPECT_TRUE(fs::exists(At("many/p299.png")));
}

}  // namespace

namespace {

// Splits stderr into its lines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Every complaint is one line naming the file and saying why.
TEST_F(Converter, MessagesNameTheFileAndSayWhy) {
  drive.Write("short.scr", Bytes(100, 0));
  drive.Write("new\nline.scr", Bytes(7, 0));
  // Bytes that are not UTF-8, a C1 control (CSI) in UTF-8, and UTF-8 text.
  drive.Write("a\xFF\xC2\x9B" "2J\xED\xA0\x80.scr", Bytes(7, 0));
  drive.Write("caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x8E\xAE.scr", Bytes(7, 0));
  drive.Write("fifo.scr", TestCardScr());
  drive.Write("pair.xpc", TestCardXpc());
  ASSERT_EQ(mkfifo(At("fifo.png").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(At("fifo.bmp").c_str(), 0600), 0);
  drive.Write("gone.scr", TestCardScr());
  fs::create_symlink("nowhere", At("gone.png"));
  drive.Write("den.scr", TestCardScr());
  fs::create_directory(At("den.bmp"));
  fs::create_symlink(".", At("alias"));
  fs::create_symlink("loop.scr", At("loop.scr"));
  const std::string card = At("testcard.scr").string();
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> complaints;  // one stderr line each, in order
    long readFailsAfter = -1;  // a read error the host reports after so many bytes
  };
  // clang-format off
  const Case cases[] = {
      {{"bmp", "@short.scr"}, {"short.scr: not a picture (100 bytes is not the size of a picture)"}},
      {{"gif", "@short.scr"}, {"short.scr: not a picture (100 bytes is not the size of a picture)"}},
      {{"png", "@new\nline.scr"}, {"new\\nline.scr: not a picture (7 bytes"}},
      {{"png", "@a\xFF\xC2\x9B" "2J\xED\xA0\x80.scr"},
       {"/a\\xFF\\xC2\\x9B2J\\xED\\xA0\\x80.scr: not a picture (7 bytes"}},
      {{"bmp", "@caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x8E\xAE.scr"},
       {"/caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x8E\xAE.scr: not a picture (7 bytes"}},
      // What the host says when it cannot open a file.
      {{"png", "@loop.scr"}, {"loop.scr: cannot be read (Too many levels of symbolic links)"}},
      {{"bmp", "@loop.scr"}, {"loop.scr: cannot be read (Too many levels of symbolic links)"}},
      {{"png", "--out", "@nosuch", "@testcard.scr"}, {"nosuch: no such directory"}},
      {{"png", "--out", "@mono.bmp", "@testcard.scr"}, {"mono.bmp: not a directory"}},
      {{"png", "--force", "@fifo.scr"}, {"fifo.png: is not a regular file"}},
      {{"bmp", "--force", "@fifo.scr"}, {"fifo.bmp: is not a regular file"}},
      // What --force would not replace either is named as it is without it.
      {{"png", "@fifo.scr"}, {"fifo.png: is not a regular file"}},
      {{"bmp", "@den.scr"}, {"den.bmp: is a directory"}},
      {{"png", "@gone.scr"}, {"gone.png: is a link that leads nowhere; not followed"}},
      {{"png", "--force", "@gone.scr"}, {"gone.png: is a link that leads nowhere; not followed"}},
      // Two inputs of one call with one target: the second never replaces
      // what the first wrote, with or without --force.
      {{"bmp", "@testcard.scr", "@testcard.xpv"},
       {"testcard.bmp: exists; not replaced (just written from " + card + ")"}},
      {{"swap", "--force", "@pair.xpc", "@pair.xpc"},
       {"pair.xpv: exists; not replaced (just written from "}},
      // The same folder named another way is the same folder.
      {{"bmp", "--force", "@testcard.scr", "@alias/testcard.xpv"},
       {"testcard.bmp: exists; not replaced (just written from " + card + ")"}},
      {{"png", "--force", "@testcard.scr", "@./testcard.xpc"},
       {"testcard.png: exists; not replaced (just written from " + card + ")"}},
      {{"png", "--force", "@testcard.scr", "@testcard.xpc"},
       {"testcard.png: exists; not replaced (just written from " + card + ")"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    for (const char* name : {"testcard.bmp", "testcard.png", "pair.xpv"}) fs::remove(At(name));
    EXPECT_EQ(Convert(c.args), 1);
    const std::vector<std::string> lines = LinesOf(errors);
    ASSERT_EQ(lines.size(), c.complaints.size()) << errors;
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_NE(lines[i].find(c.complaints[i]), std::string::npos) << lines[i];
  }
  // The first of the two inputs is what the shared target holds.
  PngInfo png;
  ASSERT_TRUE(ReadPng(At("testcard.png"), png));
  ExpectSameImage(png.image, ViewerColours("TESTCARD.SCR"));
}

// Without --force no kind replaces an existing target.
TEST_F(Converter, EveryKindLeavesAnExistingTargetWithoutForce) {
  const Bytes old = {'o', 'l', 'd'};
  struct Case {
    const char* kind;
    const char* source;
    const char* target;
  };
  const Case cases[] = {{"bmp", "testcard.scr", "testcard.bmp"},
                        {"xpv", "hobeta.scr", "hobeta.xpv"},
                        {"scr", "mono.bmp", "mono.scr"},
                        {"swap", "testcard.xpv", "testcard.xpc"},
                        {"gif", "hobeta.scr", "hobeta.gif"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const Bytes before = ReadHostFile(At(c.target));
    drive.Write(c.target, old);
    EXPECT_EQ(Convert({c.kind, "@" + std::string(c.source)}), 1);
    EXPECT_NE(errors.find(std::string(c.target) + ": exists; not replaced (--force replaces it)"),
              std::string::npos)
        << errors;
    EXPECT_EQ(ReadHostFile(At(c.target)), old);
    if (!before.empty()) drive.Write(c.target, before);
  }
}

// Host names holding characters no DOS path can (\ and :) convert in every
// kind, to the same bytes as the same file under a plain name.
TEST_F(Converter, NamesNoDosPathCanHoldConvertInEveryKind) {
  struct Case {
    const char* kind;
    const char* source;  // a sample
    const char* odd;     // its copy under an odd name
    const char* plainTarget;
    const char* oddTarget;
  };
  // clang-format off
  const Case cases[] = {
      {"bmp",  "testcard.scr", "back\\slash.scr", "testcard.bmp", "back\\slash.bmp"},
      {"xpv",  "hobeta.scr",   "co:lon.scr",      "hobeta.xpv",   "co:lon.xpv"},
      {"scr",  "mono.bmp",     "a\\b:c.bmp",      "mono.scr",     "a\\b:c.scr"},
      {"swap", "testcard.xpc", "x:y.xpc",         "testcard.xpv", "x:y.xpv"},
      {"png",  "testcard.scr", "p\\q.scr",        "testcard.png", "p\\q.png"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.odd);
    drive.Write(c.odd, ReadHostFile(At(c.source)));
    ASSERT_EQ(Convert({c.kind, "--force", "@" + std::string(c.source), "@" + std::string(c.odd)}), 0)
        << errors;
    const Bytes plain = ReadHostFile(At(c.plainTarget));
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(ReadHostFile(At(c.oddTarget)), plain);
  }
}

// A link standing where a target goes is followed by --force only where the
// kernel's protected-symlinks rule would follow it: in a sticky
// world-writable folder, only a link of the running user or of the folder's
// owner. Another user's link is refused and the file it leads to untouched.
TEST_F(Converter, APlantedLinkInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links and folders other owners";
  const uid_t other = 65534;
  const Bytes old = {'o', 'l', 'd'};
  struct Case {
    const char* kind;
    const char* target;
    uid_t linkOwner;
    uid_t folderOwner;
    bool followed;
  };
  // clang-format off
  const Case cases[] = {
      {"png", "y.png", other, 0,     false},
      {"bmp", "y.bmp", other, 0,     false},
      {"png", "y.png", 0,     other, true},   // the running user's own link
      {"bmp", "y.bmp", other, other, true},   // the folder owner's link
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " link of " + std::to_string(c.linkOwner));
    const fs::path shared = At("shared");
    fs::remove_all(shared);
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
    drive.Write("victim", old);
    drive.Write("shared/y.scr", TestCardScr());
    fs::create_symlink(At("victim"), shared / c.target);
    ASSERT_EQ(lchown((shared / c.target).c_str(), c.linkOwner, 0), 0);
    const int code = Convert({c.kind, "--force", "@shared/y.scr"});
    EXPECT_TRUE(fs::is_symlink(shared / c.target));
    if (c.followed) {
      EXPECT_EQ(code, 0) << errors;
      EXPECT_NE(ReadHostFile(At("victim")), old);
    } else {
      EXPECT_EQ(code, 1);
      EXPECT_NE(errors.find(std::string(c.target) + ": is a link another user made in a shared folder"),
                std::string::npos)
          << errors;
      EXPECT_EQ(ReadHostFile(At("victim")), old);
    }
  }
}

}  // namespace
