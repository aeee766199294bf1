// Picture files: recognition by size, the readers and the writers. Every
// reader takes the top-left corner (x, y; -1 centres), the file name and the
// scale 1..4, and returns whether the picture was loaded and drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// clang-format off
constexpr uint32_t kScrBitmapSize       = 6144;
constexpr uint32_t kScrBitmapHobeta     = 6161;
constexpr uint32_t kScrFullSize         = 6912;
constexpr uint32_t kScrFullHobeta       = 6929;
constexpr uint32_t kXpicSize            = 18432;
constexpr uint32_t kXpicHobeta          = 18449;
constexpr uint32_t kBmp2Size            = 6206;
constexpr uint32_t kBmp16Size           = 24694;
constexpr uint32_t kHobetaHeaderSize    = 17;
// clang-format on

enum class PictureFormat : uint8_t { None, Scr, Xpic, Bmp, Extra };
// The format a file of this size holds; None for every other size and for 65536 and more.
// This is the recognition for every extension that names none of the further formats.
PictureFormat FormatForSize(uint32_t size);

// The further formats, read from bytes in memory by one reader (extra_formats.h).
enum class ExtraFormat : uint8_t {
  ScrScreen,       // a 6144- or 6912-byte screen after a +3DOS header
  UlaPlus,
  Gigascreen,
  MultiArtist,
  Multicolour8x1,  // .mlt
  Multicolour8x2,  // .ifl
  TimexHiColour,
  TimexHiRes,
  BorderBsc,
  BorderBmc4,
  AttributesOnly,
};

// How a file is read: by one of the first three readers, or as a further
// format from `dataOffset` on (128 after a +3DOS header), with its tag.
struct PictureKind {
  PictureFormat format = PictureFormat::None;
  ExtraFormat extra = ExtraFormat::ScrScreen;
  uint32_t dataOffset = 0;
  std::string_view tag;  // of a further format; the first readers set their own
};

// The extension decides and the size must then match; every file the table
// of further formats does not take is recognised by its size alone, as
// FormatForSize says. `extension` is the text after the last "." of the
// name's last part, in any case. With `plus3Header` the file begins with a
// +3DOS header (HasPlus3Header), and what follows it is recognised so: a
// further format, or an SCR screen of 6144 or 6912 bytes.
PictureKind RecognizeExtension(std::string_view extension, uint32_t size, bool plus3Header = false);
PictureKind RecognizePicture(std::string_view name, uint32_t size, bool plus3Header = false);
// "PLUS3DOS" and 0x1A at the start.
bool HasPlus3Header(std::span<const uint8_t> head);
constexpr size_t kPlus3MagicBytes = 9;
// Whether a file of this name and size may hold a picture, without reading
// it: what the panels show as pictures (a +3DOS header is taken on trust).
bool MayBePicture(std::string_view name, uint32_t size);
// The text after the last "." of the last part of a path ("" without one).
std::string_view LastExtension(std::string_view name);
// Reads the further format `kind` names from the file and shows it as every
// reader shows a picture; false when it cannot be read or is not of it.
bool LoadExtraPicture(int16_t x, int16_t y, std::string_view name, uint8_t scale,
                      const PictureKind& kind);

bool LoadPicture(int16_t x, int16_t y, std::string_view name, uint8_t scale);
bool LoadScr(int16_t x, int16_t y, std::string_view name, uint8_t scale);
bool LoadXpic(int16_t x, int16_t y, std::string_view name, uint8_t scale);
bool LoadBmp(int16_t x, int16_t y, std::string_view name, uint8_t scale);
// A screen already in memory (bitmap and attributes, as an SCR file holds
// them), decoded and drawn as LoadScr draws a file; the tag becomes "scr".
void ShowScrBytes(int16_t x, int16_t y, std::span<const uint8_t> bytes, uint8_t scale);

// The text after the first "." of a name, the whole name when there is none.
std::string ExtensionOf(std::string_view name);

// Writers: true when the whole file was written. Each writes through a
// temporary file renamed over the target only when complete.
using PictureWriter = bool (*)(std::string_view name);
bool WriteBmp16(std::string_view name);
bool WriteXpv(std::string_view name);
bool SwapXpicLayout(std::string_view name);
bool WriteScr(std::string_view name);
