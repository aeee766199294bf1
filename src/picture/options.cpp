// The display options and the palette builder.
#include "picture/options.h"


#include "picture/engine.h"

namespace {

PaletteBytes paletteImage;  // the builder's working copy of the whole palette

// Spectrum colours by 4-bit colour index (bright, red, green, blue).
uint8_t SpectrumComponent(int index, int bit) {
  if (!(index & bit)) return 0;
  return index & 8 ? 63 : 49;
}

void SetImageEntry(PaletteBytes& p, int entry, uint8_t r, uint8_t g, uint8_t b) {
  p[3 * entry] = r;
  p[3 * entry + 1] = g;
  p[3 * entry + 2] = b;
}

void BuildBaseColours(PaletteBytes& p, const DisplayOptions& o) {
  if (o.color) {
    for (int n = 0; n < 16; ++n) {
      int source = (n >= 8 && !o.bright) ? n - 8 : n;
      SetImageEntry(p, kBaseCode + n, SpectrumComponent(source, 4), SpectrumComponent(source, 2),
                    SpectrumComponent(source, 1));
    }
    return;
  }
  // Greys follow the Spectrum colour number: 7 per step, 9 for bright ones.
  for (int z = 0; z < 16; ++z) {
    uint8_t g = z < 8 ? 7 * z : (o.bright ? 9 : 7) * (z - 8);
    SetImageEntry(p, ColourMap[z], g, g, g);
  }
}

void BuildStandardFlashRows(PaletteBytes& p) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 16; ++c) {
      int from = 3 * ColourMap[c], to = 3 * (kFlashCode + 16 * r + c);
      for (int k = 0; k < 3; ++k) p[to + k] = p[from + k];
    }
}

// 128-colour mode: row r tints the greys of columns 0-7 with Spectrum colour r;
// columns 8-15 are the same lifted so that entry 0xFF reaches 63.
void Build128ColourRows(PaletteBytes& p, const DisplayOptions& o) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      uint8_t tint = o.color ? 8 : 0;
      uint8_t red = 7 * c + ((r & 2) ? tint : 0);
      uint8_t green = 7 * c + ((r & 4) ? tint : 0);
      uint8_t blue = 7 * c + ((r & 1) ? tint : 0);
      SetImageEntry(p, kFlashCode + 16 * r + c, red, green, blue);
    }
  uint8_t d = o.bright ? 63 - p[3 * 0xF7 + 2] : 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      int from = 3 * (kFlashCode + 16 * r + c), to = from + 3 * 8;
      for (int k = 0; k < 3; ++k) p[to + k] = p[from + k] + d;
    }
}

// 3 bits scaled to the DAC's 6 (v*9: 0..63), 2 bits by 21.
constexpr uint8_t Level3(unsigned v) { return static_cast<uint8_t>(9 * v); }
constexpr uint8_t Level2(unsigned v) { return static_cast<uint8_t>(21 * v); }

}  // namespace

void FillUlaPlusRows(PaletteBytes& p, const UlaPlusTable& table, bool color) {
  for (size_t i = 0; i < kUlaPlusEntries; ++i) {
    const uint8_t g = Level3(table[i] >> 5), r = Level3(table[i] >> 2 & 7), b = Level2(table[i] & 3);
    if (color) {
      SetImageEntry(p, static_cast<int>(kOwnColourCode + i), r, g, b);
    } else {
      // Green weighs 4, red 2, blue 1, as the greys of the Spectrum colours
      // follow the colour number: white 49 stays 49, green 28, red 14, blue 7.
      const auto grey = static_cast<uint8_t>((4 * g + 2 * r + b) / 7);
      SetImageEntry(p, static_cast<int>(kOwnColourCode + i), grey, grey, grey);
    }
  }
}

void FillBlendRows(PaletteBytes& p) {
  for (int a = 0; a < 16; ++a)
    for (int b = a + 1; b < 16; ++b) {
      const int to = 3 * BlendCode(static_cast<uint8_t>(kBaseCode + a),
                                   static_cast<uint8_t>(kBaseCode + b));
      for (int k = 0; k < 3; ++k)
        p[to + k] = static_cast<uint8_t>((p[3 * (kBaseCode + a) + k] + p[3 * (kBaseCode + b) + k]) / 2);
    }
}

DisplayOptions& Options() {
  static DisplayOptions options;
  return options;
}

const char* OnOffLabel(uint8_t value) { return value ? "ON " : "OFF"; }
const char* PicModeLabel(uint8_t value) { return value ? "XPC" : "XPV"; }
const char* FlashLabel(uint8_t value) {
  static const char* const kLabels[3] = {"OFF ", "STD ", "128c"};
  return value < 3 ? kLabels[value] : kLabels[0];
}

void ReadPalette(std::span<uint8_t, kPaletteBytes> dest) { DacReadAll(dest); }

void WritePalette(std::span<const uint8_t, kPaletteBytes> src) {
  // Two halves, each after the retrace bit was seen set, as the adapter needs.
  PaletteGuard guard;
  WaitForRetrace();
  DacWrite(0, src.first(384));
  WaitForRetrace();
  DacWrite(128, src.subspan(384));
}

void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  DacSetEntry(index, red, green, blue);
}

void BuildPalette() {
  DisplayOptions& o = Options();
  // Flash at 0 keeps the tick from swapping while the palette is rebuilt; the
  // guard makes sure a swap already under way has finished.
  const uint8_t flash = o.flash.exchange(0);
  {
    PaletteGuard guard;
    ReadPalette(paletteImage);
    BuildBaseColours(paletteImage, o);
    const PictureEngine& engine = Engine();
    switch (static_cast<PictureColours>(engine.colours.load())) {
      case PictureColours::UlaPlus:
        FillUlaPlusRows(paletteImage, engine.ulaPlus, o.color != 0);
        break;
      case PictureColours::Blend:
        FillBlendRows(paletteImage);
        break;
      case PictureColours::Spectrum:
        if (flash == 2)
          Build128ColourRows(paletteImage, o);
        else
          BuildStandardFlashRows(paletteImage);
        break;
    }
    WritePalette(paletteImage);
  }
  o.flash = flash;
}

void UsePictureColours(PictureColours colours, const UlaPlusTable& table) {
  PictureEngine& engine = Engine();
  const bool same = engine.colours.load() == static_cast<uint8_t>(colours) &&
                    (colours != PictureColours::UlaPlus || engine.ulaPlus == table);
  if (same) return;
  {
    // The tick tests the colours under the same lock before it swaps.
    PaletteGuard guard;
    engine.colours = static_cast<uint8_t>(colours);
    if (colours == PictureColours::UlaPlus) engine.ulaPlus = table;
  }
  BuildPalette();
}

void UseSpectrumPicture() {
  PictureEngine& engine = Engine();
  engine.shownWidth = kPictureWidth;
  engine.shownHeight = kPictureHeight;
  engine.ownFormat = true;
  UsePictureColours(PictureColours::Spectrum);
}

void ToggleAttr() { Options().attr ^= 1; }

void CycleFlash() {
  DisplayOptions& o = Options();
  uint8_t next = o.flash == 2 ? 0 : o.flash + 1;
  o.flash = next;
  if (next != 1) BuildPalette();
}

void ToggleBright() {
  Options().bright ^= 1;
  BuildPalette();
}

void ToggleColor() {
  Options().color ^= 1;
  BuildPalette();
}

void ToggleInverse() { Options().inverse ^= 1; }
void TogglePicMode() { Options().picMode ^= 1; }

void ResetDisplayOptions() {
  DisplayOptions& o = Options();
  o.attr = 1;
  o.bright = 1;
  o.color = 1;
  o.inverse = 0;
  o.picMode = 1;
  o.flash = 1;
}
