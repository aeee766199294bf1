// Picture files: recognition by size, the readers and the writers. Every
// reader takes the top-left corner (x, y; -1 centres), the file name and the
// scale 1..4, and returns whether the picture was loaded and drawn.
#pragma once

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

enum class PictureFormat : uint8_t { None, Scr, Xpic, Bmp };
// The format a file of this size holds; None for every other size and for 65536 and more.
PictureFormat FormatForSize(uint32_t size);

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
