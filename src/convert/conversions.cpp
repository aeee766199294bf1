#include "convert/conversions.h"

#include <algorithm>

#include "picture/engine.h"
#include "picture/options.h"

#include <algorithm>

namespace {

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
char AsciiUpper(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool AnyPicture() { return true; }

// The pictures of the further formats that a 256x192 output of base codes
// holds exactly: those the reader left as base codes alone, with no bright
// colour other than black for the eight colours of XPV. The first formats
// are taken as ever.
bool BaseCodesOnly(uint8_t highest) {
  const PictureEngine& engine = Engine();
  if (engine.ownFormat) return true;
  if (engine.shownWidth != kPictureWidth || engine.shownHeight != kPictureHeight) return false;
  for (uint8_t code : PictureBuffer())
    if (code < kBaseCode || (code > highest && code != kBaseCode + 8)) return false;
  return true;
}
bool SixteenColours() { return BaseCodesOnly(kBaseCode + 15); }
bool EightColours() { return BaseCodesOnly(kBaseCode + 7); }
// Only a black-and-white picture becomes a bitmap-only SCR.
bool TwoColourBmp() { return Engine().formatTag == "bmp2c"; }

// clang-format off
//    kind                          label        title                 reader       accepts         ext    writer
constexpr std::array<Conversion, kConversionCount> kConversions = {{
    {ConversionKind::ToBmp,      "to BMP",    "Convert to BMP",     LoadPicture, SixteenColours, "BMP", WriteBmp16},
    {ConversionKind::ToXpv,      "to XPV",    "Convert to XPV",     LoadPicture, EightColours, "XPV", WriteXpv},
    {ConversionKind::ToScr,      "to SCR",    "Convert to SCR",     LoadBmp,     TwoColourBmp, "SCR", WriteScr},
    {ConversionKind::SwapXpcXpv, "XPC<=>XPV", "Convert XPC<=>XPV",  LoadXpic,    AnyPicture,   "",    SwapXpicLayout},
}};
// clang-format on

static_assert(
    [] {
      for (size_t i = 0; i < kConversionCount; ++i)
        if (static_cast<size_t>(kConversions[i].kind) != i) return false;
      return true;
    }(),
    "rows in the order of the kinds");

}  // namespace

const std::array<Conversion, kConversionCount>& Conversions() { return kConversions; }

const Conversion& ConversionFor(ConversionKind kind) {
  return kConversions[static_cast<size_t>(kind)];
}

std::string_view TargetExtension(const Conversion& conversion) {
  if (!conversion.extension.empty()) return conversion.extension;
  // The XPC/XPV reader leaves PicMode saying which order it read.
  return Options().picMode == 1 ? "XPV" : "XPC";
}

std::string TargetName(std::string_view entryName, std::string_view extension) {
  const std::string_view base = entryName.substr(0, entryName.find('.'));
  return std::string(base) + "." + std::string(extension);
}

std::string HostTargetName(std::string_view hostName, std::string_view extension) {
  const size_t dot = hostName.rfind('.');
  const bool hasExtension = dot != std::string_view::npos && dot != 0;
  const std::string_view stem = hasExtension ? hostName.substr(0, dot) : hostName;
  // The case of the source's extension, or of the whole name where the
  // extension has no letter (PICTURE becomes PICTURE.BMP).
  std::string_view cased = hasExtension ? hostName.substr(dot + 1) : std::string_view();
  auto hasLetter = [](std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsAsciiUpper) ||
           std::any_of(text.begin(), text.end(), IsAsciiLower);
  };
  if (!hasLetter(cased)) cased = hostName;
  const bool upper = std::any_of(cased.begin(), cased.end(), IsAsciiUpper) &&
                     std::none_of(cased.begin(), cased.end(), IsAsciiLower);
  std::string name(stem);
  name += '.';
  for (char c : extension)
    name += upper ? AsciiUpper(c) : AsciiLower(c);
  return name;
}
