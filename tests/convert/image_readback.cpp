/*
 * Turns pictures from different sources into plain RGB pixels, row by row from the top, so they
 * can be compared directly. PNG and GIF files are decoded by libpng and giflib, while
 * ViewerColours loads a picture into the headless viewer and passes its screen through the
 * palette. That function opens and closes the screen and engine itself and resets the display
 * options before and after. Scaled enlarges a result for comparison with a bigger picture.
 */
#include "convert/image_readback.h"

#include <gif_lib.h>
#include <png.h>

#include <cstring>

#include "formats/formats.h"
#include "picture/engine.h"
#include "picture/flash.h"
#include "picture/options.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/palette.h"

bool ReadPng(const std::filesystem::path& path, PngInfo& info) {
  info = PngInfo{};
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop pngInfo = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports an error by jumping back here with a non-zero value; the body is then skipped,
  // ok stays false and the cleanup below still runs.
  if (pngInfo && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_read_info(png, pngInfo);
    // Type, depth and palette are taken before the expansion is applied, because
    // png_read_update_info makes the info describe the expanded rows: a 4-bit palette file would
    // then report 8-bit RGB.
    info.colourType = png_get_color_type(png, pngInfo);
    info.bitDepth = png_get_bit_depth(png, pngInfo);
    png_colorp palette = nullptr;
    if (png_get_PLTE(png, pngInfo, &palette, &info.paletteSize) == 0) info.paletteSize = 0;
    // Expanded to 8-bit RGB for the comparison.
    png_set_expand(png);
    png_set_strip_16(png);
    png_read_update_info(png, pngInfo);
    const int width = static_cast<int>(png_get_image_width(png, pngInfo));
    const int height = static_cast<int>(png_get_image_height(png, pngInfo));
    // Transparency expands to a fourth channel and grey stays at one, so such files return false,
    // with the header fields already filled in.
    if (png_get_channels(png, pngInfo) == 3) {
      std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 3);
      std::vector<png_bytep> rows(height);
      for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * width * 3;
      png_read_image(png, rows.data());
      info.image.width = width;
      info.image.height = height;
      for (size_t i = 0; i < bytes.size(); i += 3)
        info.image.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
      ok = true;
    }
  }
  png_destroy_read_struct(&png, pngInfo ? &pngInfo : nullptr, nullptr);
  std::fclose(file);
  return ok;
}

// Frames come back as stored, each its own rectangle: offsets, transparency and the frame before
// are not applied. When decoding fails, the frame list stays empty.
bool ReadGif(const std::filesystem::path& path, GifInfo& info) {
  info = GifInfo{};
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return false;
  bool ok = DGifSlurp(gif) == GIF_OK;
  for (int i = 0; ok && i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    // A frame's own colour map takes precedence over the file's shared one.
    const ColorMapObject* map =
        saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : gif->SColorMap;
    GifFrame frame;
    frame.image.width = saved.ImageDesc.Width;
    frame.image.height = saved.ImageDesc.Height;
    for (int p = 0; p < frame.image.width * frame.image.height; ++p) {
      const GifColorType c = map->Colors[saved.RasterBits[p]];
      frame.image.pixels.push_back({c.Red, c.Green, c.Blue});
    }
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
      frame.delayCentiseconds = control.DelayTime;
    for (int e = 0; e < saved.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = saved.ExtensionBlocks[e];
      // giflib keeps the loop data as a separate block after the name, hence the check that one
      // more block follows.
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < saved.ExtensionBlockCount) {
        const ExtensionBlock& loop = saved.ExtensionBlocks[e + 1];
        // The last two bytes are the repeat count, low byte first, and zero means endless; 1, 3, 0
        // would be three repeats and gives false.
        info.loopsForever =
            loop.ByteCount == 3 && loop.Bytes[0] == 1 && loop.Bytes[1] == 0 && loop.Bytes[2] == 0;
      }
    }
    info.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return ok;
}

// A screen that does not open or a picture that does not load gives an image without pixels.
RgbImage ViewerColours(const std::string& dosName, int flashTicks) {
  RgbImage picture;
  ResetDisplayOptions();
  if (InitGraph(kMode640x480) != kGrOk) return picture;
  StartPictureEngine();
  if (LoadPicture(0, 0, dosName, 1)) {
    // A larger picture is taken as the viewer shows it: whole, centred.
    const int width = Engine().shownWidth, height = Engine().shownHeight;
    int x0 = 0, y0 = 0;
    if (width != kPictureWidth || height != kPictureHeight) {
      ClearDevice();
      LoadPicture(-1, -1, dosName, 1);
      // This must match where LoadPicture puts a picture given -1, -1. On the 640x480 screen a 400
      // x 300 picture starts at (119, 89).
      x0 = (GetMaxX() - width) / 2;
      y0 = (GetMaxY() - height) / 2;
    }
    // Counting starts afresh after loading, so the flash phase depends on flashTicks alone.
    // Palette and screen are both read after the ticks and belong to the same phase.
    ResetFlashTickCount();
    HeadlessAdvanceTicks(flashTicks);
    PaletteBytes palette;
    DacReadAll(palette);
    const ScreenView screen = GetScreenView();
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t entry = screen.pixels[(y0 + y) * screen.width + x0 + x];
        // The window's rule for 6-bit levels, written out: 49 -> 199, 63 -> 255.
        auto shown = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
        picture.pixels.push_back({shown(palette[3 * entry]), shown(palette[3 * entry + 1]),
                                  shown(palette[3 * entry + 2])});
      }
  }
  StopPictureEngine();
  CloseGraph();
  ResetDisplayOptions();
  return picture;
}

// Integer division repeats each pixel: at scale 3, output columns 0 to 2 take source column 0 and
// columns 3 to 5 take column 1, and rows likewise.
RgbImage Scaled(const RgbImage& picture, int scale) {
  RgbImage out;
  out.width = picture.width * scale;
  out.height = picture.height * scale;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.pixels.push_back(picture.At(x / scale, y / scale));
  return out;
}
