// A picture file's bytes to the PNG or GIF image of it, without the picture
// engine's shared buffers: everything lives in the caller's scratch, so files
// can be converted side by side.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "convert/cli_frames.h"
#include "formats/bmp.h"
#include "formats/decoded_picture.h"
#include "picture/engine.h"
#include "platform/palette.h"

// What every file starts from: the display options' start values and the
// palette as the window shows it, in both FLASH phases.
struct ImageStart {
  bool attr = true;
  bool inverse = false;
  uint8_t flashMode = 1;
  uint8_t picMode = 1;  // 1: XPC row order unless the extension says otherwise
  bool color = true;    // the grey palette when off (a ULA+ table turns grey too)
  PaletteBytes still{};
  PaletteBytes swapped{};  // after one FLASH swap
};

// The memory one conversion works in, kept from file to file.
struct ImageScratch {
  std::array<uint8_t, kBmp16Size> file;  // the largest picture file
  std::array<uint8_t, kPictureBytes> picture;
  ScreenCodes codes;
  std::array<PaletteBytes, 2> phases;
  IndexedFrames frames;
  DecodedPicture extra;  // a picture of the further formats
  std::vector<uint8_t> image;
};

enum class ImageKind : uint8_t { Png, Gif };
enum class ImageMade : uint8_t { Made, NotAPicture, EncoderFailed };

// Makes scratch.image from the first `count` bytes of a file of `size` bytes
// held in scratch.file; `extension` is the host name's, lower case, with its
// dot. Nothing is made from bytes the viewer reads as no picture.
ImageMade MakeImage(const ImageStart& start, ImageKind kind, int scale, size_t count, uint64_t size,
                    std::string_view extension, ImageScratch& scratch);
