// The table of the further formats: for each extension and size, which
// decoder reads the file and what tag it shows. A file the table does not
// take is recognised by its size alone, exactly as the first formats are.
#include <algorithm>
#include <array>
#include <cctype>

#include "formats/extra_formats.h"
#include "formats/formats.h"
#include "formats/scr.h"

namespace {

// Turns a file's extension, size and +3DOS flag into a PictureKind, and later the file's bytes
// into pixels. Recognition looks only at the name and numbers: RecognizePicture cuts off the
// extension, and RecognizeExtension searches the rules and falls back on the size.
// LoadExtraPicture then hands the kind's `extra`, with the bytes from `dataOffset` on, to
// DecodeExtraFormat, which picks the decoder. The PictureKind is the only link between the two
// halves, as no mutable state is kept here.
struct FormatRule {
  std::string_view extension;  // lower case
  std::span<const uint32_t> sizes;
  // Behind a +3DOS header only rows with Extra here are taken, so the Scr and Xpic rows match bare
  // files only.
  PictureFormat format;
  ExtraFormat extra;
  std::string_view tag;  // MultiArtist's comes from its mode byte
};

// clang-format off
constexpr std::array<uint32_t, 1> kScrBorderSizes = {kScrBorderByteSize};
constexpr std::array<uint32_t, 1> kUlaPlusSizes   = {kUlaPlusSize};
constexpr std::array<uint32_t, 1> kHiColourSizes  = {kTimexHiColourSize};
constexpr std::array<uint32_t, 1> kHiResSizes     = {kTimexHiResSize};
constexpr std::array<uint32_t, 1> kImgSizes       = {kGigascreenSize};
// Modes 1, 2, 4 and 8 in that order, as MultiArtistSize computes them: mode 8 is 256 + 2 x 6144 +
// 2 x 768 = 14080. The two must agree, or a file passes here and is then refused by IsMultiArtist.
constexpr std::array<uint32_t, 4> kMgSizes        = {19456, 18688, 15616, 14080};
constexpr std::array<uint32_t, 1> kMltSizes       = {kMulticolourSize};
constexpr std::array<uint32_t, 1> kIflSizes       = {kMulticolour2Size};
constexpr std::array<uint32_t, 1> kBscSizes       = {kBscSize};
constexpr std::array<uint32_t, 1> kBmc4Sizes      = {kBmc4Size};
constexpr std::array<uint32_t, 1> kAtrSizes       = {kAttributesOnlySize};
constexpr std::array<uint32_t, 1> kTricolourSizes = {kXpicSize};

// No extension and size pair occurs twice, so the order of rows does not matter. The size alone
// would not do: 12288 bytes are hicol as .scr but mlt as .mlt. Each mg extension takes all four
// sizes, because the mode byte and not the name settles the cell height.
constexpr std::array<FormatRule, 17> kRules = {{
    // ext    sizes            format                 further format                 tag
    {"scr",  kScrBorderSizes, PictureFormat::Scr,   ExtraFormat::ScrScreen,        "scr"},
    {"scr",  kUlaPlusSizes,   PictureFormat::Extra, ExtraFormat::UlaPlus,          "ula+"},
    {"scr",  kHiColourSizes,  PictureFormat::Extra, ExtraFormat::TimexHiColour,    "hicol"},
    {"scr",  kHiResSizes,     PictureFormat::Extra, ExtraFormat::TimexHiRes,       "hires"},
    {"img",  kImgSizes,       PictureFormat::Extra, ExtraFormat::Gigascreen,       "img"},
    {"mg1",  kMgSizes,        PictureFormat::Extra, ExtraFormat::MultiArtist,      ""},
    {"mg2",  kMgSizes,        PictureFormat::Extra, ExtraFormat::MultiArtist,      ""},
    {"mg4",  kMgSizes,        PictureFormat::Extra, ExtraFormat::MultiArtist,      ""},
    {"mg8",  kMgSizes,        PictureFormat::Extra, ExtraFormat::MultiArtist,      ""},
    {"mlt",  kMltSizes,       PictureFormat::Extra, ExtraFormat::Multicolour8x1,   "mlt"},
    {"ifl",  kIflSizes,       PictureFormat::Extra, ExtraFormat::Multicolour8x2,   "ifl"},
    {"bsc",  kBscSizes,       PictureFormat::Extra, ExtraFormat::BorderBsc,        "bsc"},
    {"bmc4", kBmc4Sizes,      PictureFormat::Extra, ExtraFormat::BorderBmc4,       "bmc4"},
    {"bmc",  kBmc4Sizes,      PictureFormat::Extra, ExtraFormat::BorderBmc4,       "bmc4"},  // its 8.3 name
    {"atr",  kAtrSizes,       PictureFormat::Extra, ExtraFormat::AttributesOnly,   "atr"},
    {"53c",  kAtrSizes,       PictureFormat::Extra, ExtraFormat::AttributesOnly,   "53c"},
    {"3",    kTricolourSizes, PictureFormat::Xpic,  ExtraFormat::ScrScreen,        "xpic"},  // read as XPC
}};
// clang-format on

constexpr std::string_view kPlus3Magic = "PLUS3DOS\x1A";
// HasPlus3Header checks the length against kPlus3MagicBytes but compares as many bytes as the
// literal has; equal lengths keep that comparison inside `head`.
static_assert(kPlus3Magic.size() == kPlus3MagicBytes);

// The result points into the constant table, so it and its tag stay valid for the whole run; null
// means that no row has both the extension and the size.
const FormatRule* RuleFor(std::string_view extension, uint32_t size) {
  std::string lower(extension);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 0x7F can be.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FormatRule& rule : kRules)
    if (rule.extension == lower &&
        std::find(rule.sizes.begin(), rule.sizes.end(), size) != rule.sizes.end())
      return &rule;
  return nullptr;
}

}  // namespace

// Cutting at the last separator first keeps a dot in a folder name from counting: "a.b/pic" gives
// "", while "a.b/pic.old.SCR" gives "SCR", its case kept for RuleFor to lower. The result is a
// view into `name` and must not outlive it.
std::string_view LastExtension(std::string_view name) {
  const size_t slash = name.find_last_of("/\\:");
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot + 1);
}

bool HasPlus3Header(std::span<const uint8_t> head) {
  return head.size() >= kPlus3MagicBytes &&
         std::equal(kPlus3Magic.begin(), kPlus3Magic.end(), head.begin(),
                    [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
}

PictureKind RecognizeExtension(std::string_view extension, uint32_t size, bool plus3Header) {
  if (plus3Header) {
    // What follows the header: a further format or a plain screen, read by
    // the further formats' reader from byte 128.
    if (size < kPlus3HeaderSize) return {};
    // Unsigned, so without the size test above a 100-byte file would wrap round to a huge length.
    // A 7040-byte file leaves 6912, a full screen.
    const uint32_t inner = size - kPlus3HeaderSize;
    if (const FormatRule* rule = RuleFor(extension, inner); rule && rule->format == PictureFormat::Extra)
      return {PictureFormat::Extra, rule->extra, kPlus3HeaderSize, rule->tag};
    // The extension plays no part here. FormatForSize is not consulted behind a header, so any
    // other length ends as None.
    if (inner == kScrFullSize || inner == kScrBitmapSize)
      return {PictureFormat::Extra, ExtraFormat::ScrScreen, kPlus3HeaderSize, "+3dos"};
    return {};
  }
  if (const FormatRule* rule = RuleFor(extension, size))
    return {rule->format, rule->extra, 0, rule->tag};
  return {FormatForSize(size), ExtraFormat::ScrScreen, 0, {}};
}

PictureKind RecognizePicture(std::string_view name, uint32_t size, bool plus3Header) {
  return RecognizeExtension(LastExtension(name), size, plus3Header);
}

bool MayBePicture(std::string_view name, uint32_t size) {
  // Without the bytes the header is unknown, so both readings are tried: a 7040-byte file of any
  // extension passes by the second one, as 128 + 6912.
  return RecognizePicture(name, size).format != PictureFormat::None ||
         RecognizePicture(name, size, true).format != PictureFormat::None;
}

void DecodeScrScreen(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                     DecodedPicture& out) {
  std::array<uint8_t, kScrBitmapSize> bitmap;
  std::array<uint8_t, kScrAttrBytes> attrs;
  // The length is clamped because first() is undefined for a count above the span's size; bytes
  // after the 6912th are dropped.
  SplitScrBytes(data.first(std::min<size_t>(data.size(), kScrFullSize)), bitmap, attrs);
  std::array<uint8_t, kPictureBytes> columns;
  // The size is set before DecodeScr runs, since rowDone writes straight into `shown`.
  out.Resize(kPictureWidth, kPictureHeight);
  out.colours = PictureColours::Spectrum;
  DecodeSteps steps;
  steps.context = &out;
  // The callback captures nothing and reaches `out` through `context`. The const_cast is legal
  // because `out` itself is not const.
  steps.rowDone = [](const void* context, int y, std::span<const uint8_t, kPictureWidth> row) {
    auto& picture = *static_cast<DecodedPicture*>(const_cast<void*>(context));
    std::copy(row.begin(), row.end(), picture.shown.begin() + y * kPictureWidth);
  };
  DecodeScr(bitmap, attrs, options, columns, steps);
  // DecodeScr leaves `columns` column by column, while `still` is row by row: the pixel at x = 1,
  // y = 2 moves from 1 x 192 + 2 = 194 to 2 x 256 + 1 = 513.
  for (int x = 0; x < kPictureWidth; ++x)
    for (int y = 0; y < kPictureHeight; ++y)
      out.still[static_cast<size_t>(y * kPictureWidth + x)] = columns[x * kPictureHeight + y];
}

bool DecodeExtraFormat(ExtraFormat format, std::span<const uint8_t> data,
                       const ScrDecodeOptions& options, DecodedPicture& out, std::string& tag) {
  // An empty tag on success makes LoadExtraPicture use the tag from the rule; only MultiArtist
  // fills it in here.
  tag.clear();
  switch (format) {
    case ExtraFormat::ScrScreen:
      DecodeScrScreen(data, options, out);
      return true;
    case ExtraFormat::UlaPlus:
      DecodeUlaPlus(data, options, out);
      return true;
    case ExtraFormat::Gigascreen:
      DecodeGigascreen(data, options, out);
      return true;
    case ExtraFormat::MultiArtist:
      if (!DecodeMultiArtist(data, options, out)) return false;
      // Reading byte 4 is in range because DecodeMultiArtist succeeds only on data longer than
      // that. A .mg1 file whose mode byte is 8 shows "mg8".
      tag = "mg" + std::to_string(data[4]);
      return true;
    case ExtraFormat::Multicolour8x1:
      DecodeMulticolour(data, 1, options, out);
      return true;
    case ExtraFormat::Multicolour8x2:
      DecodeMulticolour(data, 2, options, out);
      return true;
    case ExtraFormat::TimexHiColour:
      DecodeTimexHiColour(data, options, out);
      return true;
    case ExtraFormat::TimexHiRes:
      DecodeTimexHiRes(data, options, out);
      return true;
    case ExtraFormat::BorderBsc:
      DecodeBorderScreen(data, false, options, out);
      return true;
    case ExtraFormat::BorderBmc4:
      DecodeBorderScreen(data, true, options, out);
      return true;
    case ExtraFormat::AttributesOnly:
      DecodeAttributesOnly(data, options, out);
      return true;
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new ExtraFormat has no case here.
  return false;
}
