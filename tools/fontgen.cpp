// Turns a PSF console font with a Unicode table into the 8x8 glyph table of
// the PC character set (code page 437): each code is mapped through its
// Unicode code point to the font's glyph. Codes the font lacks take the
// closest glyph it has, from a short list of stand-ins.
//
// Usage: fontgen <font.psf.gz> <output.cpp>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// clang-format off
// Unicode code point of each code page 437 character; 0..31 are the graphic
// symbols the PC shows for control codes.
const uint16_t kCp437[256] = {
  0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
  0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
  0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
  0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
  0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
  0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
  0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
  0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
  0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
  0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
  0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
  0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
  0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
  0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
  0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
  0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Stand-ins, best first, for characters a console font may lack.
const std::map<int, std::vector<uint16_t>> kStandIns = {
  {16,  {0x25B6, 0x25B8, 0x003E}},          // right-pointing pointer
  {17,  {0x25C0, 0x25C2, 0x003C}},          // left-pointing pointer
  {158, {0x0050}},                          // peseta sign: P
  {169, {0x00AC, 0x002D}},                  // reversed not sign: not sign
  {236, {0x00F8, 0x006F}},                  // infinity: o with stroke
  {239, {0x006E}},                          // intersection: n
  {240, {0x2263, 0x003D}},                  // identical to: equals
};
// clang-format on

bool ReadGzip(const char* path, std::vector<uint8_t>& data) {
  gzFile in = gzopen(path, "rb");
  if (!in) return false;
  uint8_t buffer[65536];
  int n;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  gzclose(in);
  return n == 0;
}

// Glyph index for each code point in the font's Unicode table (PSF1 or PSF2).
bool ParsePsf(const std::vector<uint8_t>& d, std::vector<const uint8_t*>& glyphs,
              std::map<uint32_t, size_t>& byCodePoint) {
  size_t glyphCount, glyphBytes, offset, height, width;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    if (!(d[2] & 0x02)) return false;  // no Unicode table
    glyphCount = (d[2] & 0x01) ? 512 : 256;
    glyphBytes = height = d[3];
    width = 8;
    offset = 4;
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    auto word = [&](size_t at) { return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | d[at + 3] << 24; };
    if (!(word(12) & 1)) return false;
    offset = word(8);
    glyphCount = word(16);
    glyphBytes = word(20);
    height = word(24);
    width = word(28);
    psf2 = true;
  } else {
    return false;
  }
  if (width != 8 || height != 8 || offset + glyphCount * glyphBytes > d.size()) return false;
  for (size_t g = 0; g < glyphCount; ++g) glyphs.push_back(&d[offset + g * glyphBytes]);
  size_t at = offset + glyphCount * glyphBytes;
  for (size_t g = 0; g < glyphCount && at < d.size(); ++g) {
    if (!psf2) {
      // 16-bit entries; 0xFFFE starts a sequence (ignored), 0xFFFF ends the glyph.
      bool inSequence = false;
      while (at + 1 < d.size()) {
        uint16_t u = d[at] | d[at + 1] << 8;
        at += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) inSequence = true;
        else if (!inSequence) byCodePoint.emplace(u, g);
      }
    } else {
      // UTF-8 entries; 0xFE starts a sequence, 0xFF ends the glyph.
      bool inSequence = false;
      while (at < d.size()) {
        uint8_t b = d[at];
        if (b == 0xFF) { ++at; break; }
        if (b == 0xFE) { inSequence = true; ++at; continue; }
        uint32_t u = b;
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra) u = b & (0x3F >> extra);
        ++at;
        for (int i = 0; i < extra && at < d.size(); ++i) u = (u << 6) | (d[at++] & 0x3F);
        if (!inSequence) byCodePoint.emplace(u, g);
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen <font.psf.gz> <output.cpp>\n");
    return 2;
  }
  std::vector<uint8_t> data;
  std::vector<const uint8_t*> glyphs;
  std::map<uint32_t, size_t> byCodePoint;
  if (!ReadGzip(argv[1], data) || !ParsePsf(data, glyphs, byCodePoint)) {
    std::fprintf(stderr, "fontgen: %s is not an 8x8 PSF font with a Unicode table\n", argv[1]);
    return 1;
  }
  std::string out =
      "// Generated by tools/fontgen.cpp from the system's VGA console font. Do not edit.\n"
      "#include \"platform/font.h\"\n\nconst uint8_t kFont8x8[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    static const uint8_t kBlank[8] = {};
    const uint8_t* glyph = kBlank;
    std::vector<uint16_t> wanted = {kCp437[code]};
    if (auto it = kStandIns.find(code); it != kStandIns.end())
      wanted.insert(wanted.end(), it->second.begin(), it->second.end());
    bool found = code == 0 || code == 32 || code == 255;  // blanks by definition
    for (uint16_t u : wanted) {
      if (found) break;
      if (auto it = byCodePoint.find(u); it != byCodePoint.end()) {
        glyph = glyphs[it->second];
        found = true;
      }
    }
    if (!found) std::fprintf(stderr, "fontgen: no glyph for code %d, left blank\n", code);
    if (code == 32 || code == 255) glyph = kBlank;
    char line[96];
    std::snprintf(line, sizeof line, "    {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X},  // %d\n",
                  glyph[0], glyph[1], glyph[2], glyph[3], glyph[4], glyph[5], glyph[6], glyph[7], code);
    out += line;
  }
  out += "};\n";
  FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
