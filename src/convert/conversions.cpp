#include "convert/conversions.h"

#include "picture/engine.h"
#include "picture/options.h"

namespace {

bool AnyPicture() { return true; }
// Only a black-and-white picture becomes a bitmap-only SCR.
bool TwoColourBmp() { return Engine().formatTag == "bmp2c"; }

// clang-format off
//    kind                          label        title                 reader       accepts       ext    writer
constexpr std::array<Conversion, kConversionCount> kConversions = {{
    {ConversionKind::ToBmp,      "to BMP",    "Convert to BMP",     LoadPicture, AnyPicture,   "BMP", WriteBmp16},
    {ConversionKind::ToXpv,      "to XPV",    "Convert to XPV",     LoadPicture, AnyPicture,   "XPV", WriteXpv},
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
