// The screen formats beyond SCR, XPC/XPV and BMP, decoded from bytes in
// memory: what each decoder takes and the sizes that name it. Every decoder
// reads `data`, the file after any +3DOS header, counting bytes past its end
// as 0, and fills `out` under the display options' decoding switches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/cell_colours.h"
#include "formats/decoded_picture.h"
#include "formats/formats.h"

// clang-format off
constexpr uint32_t kScrBorderByteSize   = 6913;   // SCR + border colour (ignored)
constexpr uint32_t kUlaPlusSize         = 6976;   // SCR + 64 palette bytes
constexpr uint32_t kGigascreenSize      = 13824;  // two SCR screens
constexpr uint32_t kMulticolourSize     = 12288;  // bitmap + 6144 attributes, 8x1 cells
constexpr uint32_t kMulticolour2Size    = 9216;   // bitmap + 3072 attributes, 8x2 cells
constexpr uint32_t kTimexHiColourSize   = 12288;  // bitmap + attributes in bitmap order
constexpr uint32_t kTimexHiResSize      = 12289;  // two bitmaps + the port byte
constexpr uint32_t kBscSize             = 11136;  // SCR + 4224 border bytes
constexpr uint32_t kBmc4Size            = 11904;  // bitmap + 2 x 768 attributes + border
constexpr uint32_t kAttributesOnlySize  = 768;
constexpr uint32_t kPlus3HeaderSize     = 128;
constexpr size_t   kMultiArtistHeader   = 256;

constexpr int kBorderWidth   = 384;  // border screens, paper area at (64, 64)
constexpr int kBorderHeight  = 304;
constexpr int kBorderLeft    = 64;
constexpr int kBorderTop     = 64;
constexpr int kHiResWidth    = 512;  // Timex hi-res, every row shown twice
constexpr int kHiResHeight   = 384;
// clang-format on


// The MultiArtist file size for the mode byte (1, 2, 4, 8), 0 for another.
uint32_t MultiArtistSize(uint8_t mode);
// "MGH" at 0, a known mode at 4 and the file size that mode has.
bool IsMultiArtist(std::span<const uint8_t> data);

// Decodes `data` as `format`; false when the bytes are not of it (only a
// MultiArtist file without its header). `tag` gets the format's name as the
// top strip shows it.
bool DecodeExtraFormat(ExtraFormat format, std::span<const uint8_t> data,
                       const ScrDecodeOptions& options, DecodedPicture& out, std::string& tag);

// The decoders, one per family.
void DecodeScrScreen(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                     DecodedPicture& out);
void DecodeUlaPlus(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                   DecodedPicture& out);
void DecodeGigascreen(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                      DecodedPicture& out);
bool DecodeMultiArtist(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                       DecodedPicture& out);
void DecodeMulticolour(std::span<const uint8_t> data, int cellHeight,
                       const ScrDecodeOptions& options, DecodedPicture& out);
void DecodeTimexHiColour(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                         DecodedPicture& out);
void DecodeTimexHiRes(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                      DecodedPicture& out);
void DecodeBorderScreen(std::span<const uint8_t> data, bool bmc4, const ScrDecodeOptions& options,
                        DecodedPicture& out);
void DecodeAttributesOnly(std::span<const uint8_t> data, const ScrDecodeOptions& options,
                          DecodedPicture& out);
