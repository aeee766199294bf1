// The further screen formats: the table that recognises them by extension
// and size (and leaves every other file to the size rule), each decoder on
// the sample generator's bytes with the colours the layouts give, the
// engine's own colours for ULA+ and blends (which never blink), and the
// placement of pictures larger than 256x192.
#include <gtest/gtest.h>

#include <functional>

#include "convert/conversions.h"
#include "formats/bmp_fixture.h"
#include "formats/extra_formats.h"
#include "formats/formats.h"
#include "formats/scr_fixture.h"
#include "picture/engine.h"
#include "picture/flash.h"
#include "picture/options.h"
#include "platform/graphics.h"
#include "sample_pictures.h"

namespace {

// Spectrum colour (green 4, red 2, blue 1, bright 8) as 6-bit RGB: 49 for a
// colour bit, 63 when bright.
Rgb Spectrum(int colour) {
  const uint8_t level = colour >= 8 ? 63 : 49;
  return {static_cast<uint8_t>(colour & 2 ? level : 0), static_cast<uint8_t>(colour & 4 ? level : 0),
          static_cast<uint8_t>(colour & 1 ? level : 0)};
}

// Ink or paper of an attribute as a Spectrum colour 0-15.
int AttrColour(uint8_t attr, bool ink) {
  return (ink ? attr & 7 : attr >> 3 & 7) + (attr & 0x40 ? 8 : 0);
}

bool BitmapInk(const Bytes& data, size_t bitmap, int x, int y) {
  return data[bitmap + static_cast<size_t>(ScreenOffset(y, x / 8))] & (0x80 >> (x % 8));
}

struct RecognitionCase {
  const char* name;
  uint32_t size;
  PictureFormat format;
  const char* tag;  // of a further format
};

// clang-format off
const RecognitionCase kRecognition[] = {
    {"PIC.SCR",       6913,  PictureFormat::Scr,   "scr"},
    {"pic.scr",       6976,  PictureFormat::Extra, "ula+"},
    {"PIC.SCR",       12288, PictureFormat::Extra, "hicol"},
    {"PIC.SCR",       12289, PictureFormat::Extra, "hires"},
    {"PIC.IMG",       13824, PictureFormat::Extra, "img"},
    {"PIC.MG1",       14080, PictureFormat::Extra, ""},    // the mode byte names it
    {"PIC.MG8",       19456, PictureFormat::Extra, ""},
    {"PIC.MLT",       12288, PictureFormat::Extra, "mlt"},
    {"PIC.IFL",       9216,  PictureFormat::Extra, "ifl"},
    {"PIC.BSC",       11136, PictureFormat::Extra, "bsc"},
    {"pic.bmc4",      11904, PictureFormat::Extra, "bmc4"},
    {"PIC~1.BMC",     11904, PictureFormat::Extra, "bmc4"},  // the 8.3 name of a .bmc4
    {"PIC.ATR",       768,   PictureFormat::Extra, "atr"},
    {"PIC.53C",       768,   PictureFormat::Extra, "53c"},
    {"PIC.3",         18432, PictureFormat::Xpic,  "xpic"},
    {"/a.b/pic.mlt",  12288, PictureFormat::Extra, "mlt"},   // the last part's extension
    // A wrong size for the extension: the size rule alone decides.
    {"PIC.MLT",       12287, PictureFormat::None,  ""},
    {"PIC.MLT",       6912,  PictureFormat::Scr,   ""},
    {"PIC.IMG",       13825, PictureFormat::None,  ""},
    {"PIC.SCR",       6975,  PictureFormat::None,  ""},
    {"PIC.ATR",       769,   PictureFormat::None,  ""},
    {"PIC.3",         18449, PictureFormat::Xpic,  ""},
    {"PIC.MG4",       15617, PictureFormat::None,  ""},
    // Another extension: as before, whatever the size.
    {"PIC.DAT",       12288, PictureFormat::None,  ""},
    {"PIC.XPC",       768,   PictureFormat::None,  ""},
    {"MLT",           12288, PictureFormat::None,  ""},
    {"PIC.MLT.DAT",   12288, PictureFormat::None,  ""},
    {"PIC.DAT",       6913,  PictureFormat::None,  ""},
};
// clang-format on

TEST(FurtherFormats, ExtensionAndSizeDecideAndEveryOtherFileGoesBySize) {
  for (const RecognitionCase& c : kRecognition) {
    const PictureKind kind = RecognizePicture(c.name, c.size);
    EXPECT_EQ(kind.format, c.format) << c.name << " " << c.size;
    if (c.format == PictureFormat::Extra || *c.tag) EXPECT_EQ(kind.tag, c.tag) << c.name;
    EXPECT_EQ(kind.dataOffset, 0u) << c.name;
  }
  // The formats the program began with: every size of every name without a
  // further format's extension is recognised exactly as by its size.
  for (const char* name : {"PIC.SCR", "PIC.XPC", "PIC.XPV", "PIC.BMP", "PIC.DAT", "PIC", ""})
    for (uint32_t size : {0u, 768u, 6144u, 6161u, 6912u, 6929u, 9216u, 11136u, 13824u, 18432u,
                          18449u, 6206u, 24694u, 65536u + 6912u})
      EXPECT_EQ(RecognizePicture(name, size).format, FormatForSize(size)) << name << " " << size;
}

TEST(FurtherFormats, Plus3DosHeaderIsSkippedAndWhatFollowsRecognised) {
  const Bytes file = TestCardPlus3Dos();
  ASSERT_EQ(file.size(), 7040u);
  EXPECT_TRUE(HasPlus3Header(file));
  EXPECT_FALSE(HasPlus3Header(TestCardScr()));
  EXPECT_EQ(RecognizePicture("PIC.SCR", 7040).format, PictureFormat::None);
  const PictureKind kind = RecognizePicture("PIC.SCR", 7040, true);
  EXPECT_EQ(kind.format, PictureFormat::Extra);
  EXPECT_EQ(kind.dataOffset, 128u);
  EXPECT_EQ(kind.tag, "+3dos");
  EXPECT_EQ(RecognizePicture("PIC.MLT", 12288 + 128, true).tag, "mlt");
  EXPECT_EQ(RecognizePicture("PIC.SCR", 7041, true).format, PictureFormat::None);
  // The panels take such a file for a picture without reading it.
  EXPECT_TRUE(MayBePicture("PIC.SCR", 7040));
  EXPECT_FALSE(MayBePicture("PIC.SCR", 7041));
}

// The base code every pixel of a decoded picture keeps, compared with the
// colour the layout gives it.
void ExpectColours(const DecodedPicture& picture, const std::function<int(int x, int y)>& colour) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      ASSERT_EQ(picture.still[static_cast<size_t>(y * picture.width + x)], kBase[colour(x, y)])
          << x << "," << y;
}

DecodedPicture Decode(ExtraFormat format, const Bytes& bytes, std::string* tag = nullptr,
                      ScrDecodeOptions options = {}) {
  DecodedPicture picture;
  std::string name;
  EXPECT_TRUE(DecodeExtraFormat(format, bytes, options, picture, name));
  if (tag) *tag = name;
  return picture;
}

TEST(FurtherFormats, AttributeFormatsTakeTheirCellsAttributes) {
  const Bytes mlt = SampleMulticolour(1), ifl = SampleMulticolour(2);
  const Bytes hicol = SampleTimexHiColour(), atr = TestCardAttributesOnly();
  ASSERT_EQ(mlt.size(), 12288u);
  ASSERT_EQ(ifl.size(), 9216u);
  ASSERT_EQ(hicol.size(), 12288u);
  ASSERT_EQ(atr.size(), 768u);
  ExpectColours(Decode(ExtraFormat::Multicolour8x1, mlt), [&](int x, int y) {
    return AttrColour(mlt[6144 + 32 * y + x / 8], BitmapInk(mlt, 0, x, y));
  });
  ExpectColours(Decode(ExtraFormat::Multicolour8x2, ifl), [&](int x, int y) {
    return AttrColour(ifl[6144 + 32 * (y / 2) + x / 8], BitmapInk(ifl, 0, x, y));
  });
  ExpectColours(Decode(ExtraFormat::TimexHiColour, hicol), [&](int x, int y) {
    return AttrColour(hicol[6144 + ScreenOffset(y, x / 8)], BitmapInk(hicol, 0, x, y));
  });
  // A checkerboard whose top-left pixel is paper.
  ExpectColours(Decode(ExtraFormat::AttributesOnly, atr), [&](int x, int y) {
    return AttrColour(atr[32 * (y / 8) + x / 8], (x + y) % 2 == 1);
  });
}

TEST(FurtherFormats, FlashCellsOfAttributeFormatsDrawFlashCodes) {
  const Bytes mlt = SampleMulticolour(1);
  const DecodedPicture picture = Decode(ExtraFormat::Multicolour8x1, mlt);
  // Row 130, column 0: a FLASH cell (bottom third, first block).
  const uint8_t attr = mlt[6144 + 32 * 130];
  ASSERT_TRUE(attr & 0x80);
  const int ink = attr & 7, paper = attr >> 3 & 7, bright = attr & 0x40 ? 8 : 0;
  for (int x = 0; x < 8; ++x) {
    const uint8_t code = picture.shown[static_cast<size_t>(130 * 256 + x)];
    EXPECT_EQ(code, BitmapInk(mlt, 0, x, 130) ? 0x80 + 16 * paper + bright + ink
                                               : 0x80 + 16 * ink + bright + paper);
  }
  // Options: Attr off is black on white, Inverse the complementary colours.
  ExpectColours(Decode(ExtraFormat::Multicolour8x1, mlt, nullptr, {false, false, 1}),
                [&](int x, int y) { return BitmapInk(mlt, 0, x, y) ? 0 : 7; });
  ExpectColours(Decode(ExtraFormat::Multicolour8x1, mlt, nullptr, {true, true, 1}),
                [&](int x, int y) {
                  const int c = AttrColour(mlt[6144 + 32 * y + x / 8], BitmapInk(mlt, 0, x, y));
                  return c < 8 ? 7 - c : 23 - c;
                });
}

TEST(FurtherFormats, BorderScreensPaintTheBorderAroundThePaperArea) {
  for (bool bmc4 : {false, true}) {
    SCOPED_TRACE(bmc4 ? "bmc4" : "bsc");
    const Bytes data = SampleBorderScreen(bmc4);
    ASSERT_EQ(data.size(), bmc4 ? 11904u : 11136u);
    const size_t border = bmc4 ? 6144 + 1536 : 6912;
    const DecodedPicture picture =
        Decode(bmc4 ? ExtraFormat::BorderBmc4 : ExtraFormat::BorderBsc, data);
    ASSERT_EQ(picture.width, 384);
    ASSERT_EQ(picture.height, 304);
    ExpectColours(picture, [&](int x, int y) {
      if (x >= 64 && x < 320 && y >= 64 && y < 256) {
        const int px = x - 64, py = y - 64;
        const size_t half = bmc4 && py % 8 >= 4 ? 768 : 0;
        return AttrColour(data[6144 + half + 32 * (py / 8) + px / 8], BitmapInk(data, 0, px, py));
      }
      // The byte for this 16-pixel stretch: 24 a line above and below, 4 a
      // side beside the paper; bits 0-2 the left run, 3-5 the right.
      size_t k;
      if (y < 64) k = 24 * y + x / 16;
      else if (y < 256) k = 24 * 64 + 8 * (y - 64) + (x < 64 ? x / 16 : 4 + (x - 320) / 16);
      else k = 24 * 64 + 8 * 192 + 24 * (y - 256) + x / 16;
      const uint8_t b = data[border + k];
      EXPECT_EQ(b, SampleBorderByte(static_cast<int>(k)));
      return x % 16 < 8 ? b & 7 : b >> 3 & 7;
    });
  }
}

TEST(FurtherFormats, TimexHiResHasTwoBitmapsSideBySideAndRowsTwice) {
  const Bytes data = SampleTimexHiRes();
  ASSERT_EQ(data.size(), 12289u);
  const DecodedPicture picture = Decode(ExtraFormat::TimexHiRes, data);
  ASSERT_EQ(picture.width, 512);
  ASSERT_EQ(picture.height, 384);
  const int ink = data[12288] >> 3 & 7;
  ASSERT_EQ(ink, 1);
  ExpectColours(picture, [&](int x, int y) {
    const int column = x / 8;
    const bool set = BitmapInk(data, (column % 2) * 6144, 8 * (column / 2) + x % 8, y / 2);
    return set ? ink : 7 - ink;
  });
}

TEST(FurtherFormats, MultiArtistModesAndTheHeader) {
  for (uint8_t mode : {1, 2, 4, 8}) {
    const Bytes data = SampleMultiArtist(mode);
    ASSERT_EQ(data.size(), MultiArtistSize(mode));
    std::string tag;
    Decode(ExtraFormat::MultiArtist, data, &tag);
    EXPECT_EQ(tag, "mg" + std::to_string(mode));
  }
  EXPECT_EQ(MultiArtistSize(8), 14080u);
  EXPECT_EQ(MultiArtistSize(4), 15616u);
  EXPECT_EQ(MultiArtistSize(2), 18688u);
  EXPECT_EQ(MultiArtistSize(1), 19456u);
  Bytes noMagic = SampleMultiArtist(4);
  noMagic[0] = 'X';
  Bytes wrongMode = SampleMultiArtist(4);
  wrongMode[4] = 8;  // the mode byte wins, and 8 has another size
  DecodedPicture picture;
  std::string tag;
  EXPECT_FALSE(DecodeExtraFormat(ExtraFormat::MultiArtist, noMagic, {}, picture, tag));
  EXPECT_FALSE(DecodeExtraFormat(ExtraFormat::MultiArtist, wrongMode, {}, picture, tag));
}

// The palette as the engine builds it for a decoded picture.
PaletteBytes PaletteFor(const DecodedPicture& picture) {
  UsePictureColours(picture.colours, picture.ulaPlus);
  return CurrentPalette();
}

class FurtherFormatsScreen : public PictureScreenTest {};

TEST_F(FurtherFormatsScreen, UlaPlusShowsItsTableByFlashAndBrightAndNeverBlinks) {
  const Bytes data = SampleUlaPlus();
  ASSERT_EQ(data.size(), 6976u);
  const DecodedPicture picture = Decode(ExtraFormat::UlaPlus, data);
  const PaletteBytes palette = PaletteFor(picture);
  for (int y = 0; y < 192; y += 3)
    for (int x = 0; x < 256; ++x) {
      const uint8_t attr = data[6144 + 32 * (y / 8) + x / 8];
      const int entry = ((attr >> 7) * 2 + (attr >> 6 & 1)) * 16 +
                        (BitmapInk(data, 0, x, y) ? attr & 7 : 8 + (attr >> 3 & 7));
      const uint8_t c = data[6912 + entry];  // GGGRRRBB
      const Rgb rgb = {static_cast<uint8_t>(9 * (c >> 2 & 7)), static_cast<uint8_t>(9 * (c >> 5)),
                       static_cast<uint8_t>(21 * (c & 3))};
      ASSERT_EQ(Entry(palette, picture.shown[static_cast<size_t>(y * 256 + x)]), rgb) << x << "," << y;
    }
  // The flash tick leaves a ULA+ table alone.
  for (int tick = 0; tick < 30; ++tick) FlashTick();
  EXPECT_EQ(CurrentPalette(), palette);
  // Back to a Spectrum picture: the flash codes come back and blink again.
  UseSpectrumPicture();
  EXPECT_EQ(Entry(CurrentPalette(), 0x80 + 16 * 2 + 5), Spectrum(5 + 0));
}

TEST_F(FurtherFormatsScreen, ColorBrightAndInverseActOnTheirOwnColours) {
  const Bytes data = SampleUlaPlus();
  const DecodedPicture ula = Decode(ExtraFormat::UlaPlus, data);
  UsePictureColours(ula.colours, ula.ulaPlus);
  ToggleColor();  // greys, lighter as green, red and blue weigh 4, 2 and 1
  PaletteBytes palette = CurrentPalette();
  for (int i = 0; i < 64; ++i) {
    const uint8_t c = data[6912 + i];
    const auto grey = static_cast<uint8_t>((4 * 9 * (c >> 5) + 2 * 9 * (c >> 2 & 7) + 21 * (c & 3)) / 7);
    ASSERT_EQ(Entry(palette, 0x80 + i), (Rgb{grey, grey, grey})) << i;
  }
  ToggleColor();
  // Inverse mirrors every level of the table.
  const DecodedPicture inverse = Decode(ExtraFormat::UlaPlus, data, nullptr, {true, true, 1});
  for (int i = 0; i < 64; ++i) EXPECT_EQ(inverse.ulaPlus[i], static_cast<uint8_t>(~data[6912 + i]));
  // Blends follow Bright: without it a bright colour is the normal one.
  const DecodedPicture blend = Decode(ExtraFormat::Gigascreen, SampleGigascreen());
  UsePictureColours(blend.colours);
  ToggleBright();
  palette = CurrentPalette();
  EXPECT_EQ(Entry(palette, BlendCode(0x7F, 0x70)), (Rgb{24, 24, 24}));  // bright white and black
  EXPECT_EQ(Entry(palette, BlendCode(0x79, 0x7C)), (Rgb{24, 0, 24}));   // bright blue and red
  ToggleBright();
  palette = CurrentPalette();
  EXPECT_EQ(Entry(palette, BlendCode(0x7F, 0x70)), (Rgb{31, 31, 31}));
  EXPECT_EQ(Entry(palette, BlendCode(0x79, 0x7C)), (Rgb{31, 0, 31}));
}

TEST_F(FurtherFormatsScreen, BlendsAverageTheTwoFramesColours) {
  struct Blended {
    ExtraFormat format;
    Bytes data;
    std::function<int(int x, int y, int frame)> colour;
  };
  const Bytes img = SampleGigascreen(), mg2 = SampleMultiArtist(2), mg1 = SampleMultiArtist(1);
  ASSERT_EQ(img.size(), 13824u);
  const std::vector<Blended> cases = {
      {ExtraFormat::Gigascreen, img,
       [&](int x, int y, int f) {
         const size_t screen = 6912 * static_cast<size_t>(f);
         return AttrColour(img[screen + 6144 + 32 * (y / 8) + x / 8] & 0x7F,
                           BitmapInk(img, screen, x, y));
       }},
      {ExtraFormat::MultiArtist, mg2,
       [&](int x, int y, int f) {
         return AttrColour(mg2[256 + 12288 + 3072 * f + 32 * (y / 2) + x / 8] & 0x7F,
                           BitmapInk(mg2, 256 + 6144 * f, x, y));
       }},
      {ExtraFormat::MultiArtist, mg1,
       [&](int x, int y, int f) {
         const int c = x / 8;
         const size_t attrs = 256 + 12288 + 3456 * static_cast<size_t>(f);
         const size_t at = c >= 8 && c < 24 ? attrs + 16 * y + (c - 8)
                                            : attrs + 3072 + 16 * (y / 8) + (c < 8 ? c : c - 16);
         return AttrColour(mg1[at] & 0x7F, BitmapInk(mg1, 256 + 6144 * f, x, y));
       }},
  };
  for (const Blended& c : cases) {
    const DecodedPicture picture = Decode(c.format, c.data);
    const PaletteBytes palette = PaletteFor(picture);
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 256; ++x) {
        const Rgb a = Spectrum(c.colour(x, y, 0)), b = Spectrum(c.colour(x, y, 1));
        const Rgb mean = {static_cast<uint8_t>((a[0] + b[0]) / 2),
                          static_cast<uint8_t>((a[1] + b[1]) / 2),
                          static_cast<uint8_t>((a[2] + b[2]) / 2)};
        ASSERT_EQ(Entry(palette, picture.shown[static_cast<size_t>(y * 256 + x)]), mean)
            << x << "," << y;
      }
    for (int tick = 0; tick < 30; ++tick) FlashTick();
    EXPECT_EQ(CurrentPalette(), palette);  // blends do not blink
  }
}

TEST_F(FurtherFormatsScreen, EverySampleLoadsWithItsTag) {
  // clang-format off
  const std::pair<const char*, const char*> samples[] = {
      {"border.scr", "scr"}, {"plus3dos.scr", "+3dos"}, {"ulaplus.scr", "ula+"},
      {"giga.img", "img"}, {"multi1.mg1", "mg1"}, {"multi2.mg2", "mg2"}, {"multi4.mg4", "mg4"},
      {"multi8.mg8", "mg8"}, {"multi.mlt", "mlt"}, {"multi.ifl", "ifl"},
      {"hicolour.scr", "hicol"}, {"hires.scr", "hires"}, {"border.bsc", "bsc"},
      {"border.bmc4", "bmc4"}, {"attrs.atr", "atr"}, {"attrs.53c", "53c"}, {"tricolour.3", "xpic"},
  };
  // clang-format on
  const std::vector<SampleFile> all = AllSamples();
  for (const auto& [name, tag] : samples) {
    SCOPED_TRACE(name);
    const std::string wanted = name;
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const SampleFile& s) { return s.name == wanted; });
    ASSERT_NE(it, all.end());
    drive->Write(name, it->data);
    Engine().formatTag.clear();
    ASSERT_TRUE(LoadPicture(-1, -1, name, 1));
    EXPECT_EQ(Engine().formatTag, tag);
  }
  // A tricolour file reads as XPC whatever the row order was.
  Options().picMode = 0;
  ASSERT_TRUE(LoadPicture(-1, -1, "tricolour.3", 1));
  EXPECT_EQ(Options().picMode, 1);
  // The SCR with a border byte and the one behind a +3DOS header show the screen.
  ASSERT_TRUE(LoadPicture(-1, -1, "plus3dos.scr", 1));
  const std::vector<uint8_t> plus3(PictureBuffer().begin(), PictureBuffer().end());
  ASSERT_TRUE(LoadPicture(-1, -1, "border.scr", 1));
  EXPECT_TRUE(std::equal(plus3.begin(), plus3.end(), PictureBuffer().begin()));
  drive->Write("WRONG.MLT", Bytes(12287, 0));
  EXPECT_FALSE(LoadPicture(-1, -1, "WRONG.MLT", 1));
  drive->Write("FAKE.SCR", Bytes(7040, 0));  // a +3DOS size without its header
  EXPECT_FALSE(LoadPicture(-1, -1, "FAKE.SCR", 1));
}

TEST_F(FurtherFormatsScreen, LargePicturesWholeInTheViewerAndShrunkInThePictureArea) {
  const Bytes bsc = SampleBorderScreen(false);
  drive->Write("B.BSC", bsc);
  const DecodedPicture picture = Decode(ExtraFormat::BorderBsc, bsc);
  // Centred on the 640x480 screen: ×2 does not fit, so ×1 whole.
  ClearDevice();
  ASSERT_TRUE(LoadPicture(-1, -1, "B.BSC", 2));
  const int left = (639 - 384) / 2, top = (479 - 304) / 2;
  for (int y = 0; y < 304; y += 7)
    for (int x = 0; x < 384; ++x)
      ASSERT_EQ(GetPixel(left + x, top + y), picture.shown[static_cast<size_t>(y * 384 + x)])
          << x << "," << y;
  EXPECT_EQ(GetPixel(left - 1, top), 0);
  EXPECT_EQ(GetPixel(left + 384, top + 303), 0);
  // Into the 256x192 area at (10, -1): 242x192, centred across it.
  ClearDevice();
  ASSERT_TRUE(LoadPicture(10, -1, "B.BSC", 1));
  const int areaTop = (479 - 192) / 2, shownLeft = 10 + (256 - 242) / 2;
  // Each shown pixel takes the picture pixel at its place scaled up (rounded down).
  for (int oy = 0; oy < 192; oy += 5)
    for (int ox = 0; ox < 242; ++ox)
      ASSERT_EQ(GetPixel(shownLeft + ox, areaTop + oy),
                picture.shown[static_cast<size_t>(oy * 304 / 192 * 384 + ox * 384 / 242)])
          << ox << "," << oy;
  EXPECT_EQ(GetPixel(shownLeft - 1, areaTop), 0);
  EXPECT_EQ(GetPixel(shownLeft + 242, areaTop), 0);
  EXPECT_EQ(Engine().shownWidth, 384);
  // The conversions to 256x192 formats pass it over; a multicolour picture
  // of the 16 colours goes to BMP, but not to the 8 colours of XPV.
  EXPECT_FALSE(ConversionFor(ConversionKind::ToBmp).accepts());
  drive->Write("M.MLT", SampleMulticolour(1));
  ASSERT_TRUE(LoadPicture(-1, 47, "M.MLT", 1));
  EXPECT_TRUE(ConversionFor(ConversionKind::ToBmp).accepts());
  EXPECT_FALSE(ConversionFor(ConversionKind::ToXpv).accepts());
  drive->Write("U.SCR", SampleUlaPlus());
  ASSERT_TRUE(LoadPicture(-1, 47, "U.SCR", 1));
  EXPECT_FALSE(ConversionFor(ConversionKind::ToBmp).accepts());
  drive->Write("T.SCR", TestCardScr());
  ASSERT_TRUE(LoadPicture(-1, 47, "T.SCR", 1));
  EXPECT_TRUE(ConversionFor(ConversionKind::ToXpv).accepts());  // as ever
}

}  // namespace
