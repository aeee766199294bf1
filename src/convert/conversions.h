// The four conversions of the Convert dialog as one table: what each reads,
// which pictures it takes, the extension it writes and the writer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/formats.h"

enum class ConversionKind : uint8_t { ToBmp, ToXpv, ToScr, SwapXpcXpv };

using PictureReader = bool (*)(int16_t x, int16_t y, std::string_view name, uint8_t scale);

struct Conversion {
  ConversionKind kind;
  std::string_view label;      // the dialog's row, at most 9 characters
  std::string_view title;      // the progress window's title, at most 20
  PictureReader reader;        // called with x -1, y 47, scale 1
  bool (*accepts)();           // after a successful read: is this picture converted
  std::string_view extension;  // empty: the other row order (XPV when read as XPC)
  PictureWriter writer;
};

constexpr size_t kConversionCount = 4;
// In the order of the dialog's rows.
const std::array<Conversion, kConversionCount>& Conversions();
const Conversion& ConversionFor(ConversionKind kind);

// The extension the conversion writes for the picture just read.
std::string_view TargetExtension(const Conversion& conversion);
// The entry's name up to its first "." (all of it without one), a "." and
// the extension: written in the current directory.
std::string TargetName(std::string_view entryName, std::string_view extension);
// The host name a conversion of the host file `hostName` writes: its stem (up
// to its last ".") and the extension, in upper case only when the source's
// extension is upper case (its whole name, where the extension has no letter).
std::string HostTargetName(std::string_view hostName, std::string_view extension);
