// Writes the headless screen as an RGB PNG, with the palette's 6-bit
// components shown as the display would show them.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/palette.h"

namespace {

// The libpng part. libpng reports errors by longjmp back into this frame, so
// everything here that has to be cleaned up is made by the caller, before the
// setjmp: no destructor is skipped and no local changes after it.
bool WriteRows(FILE* out, const ScreenView& view, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, view.width, view.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool HeadlessWritePng(const std::string& path) {
  const ScreenView view = GetScreenView();
  if (view.width <= 0 || view.height <= 0) return false;
  PaletteBytes palette;
  DacReadAll(palette);

  // The whole picture in RGB, one palette read for all of it.
  const size_t stride = static_cast<size_t>(view.width) * 3;
  std::vector<png_byte> rgb(stride * view.height);
  for (size_t i = 0; i < static_cast<size_t>(view.width) * view.height; ++i)
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = Expand6To8(palette[3 * view.pixels[i] + c]);
  std::vector<png_bytep> rows(view.height);
  for (int y = 0; y < view.height; ++y) rows[y] = rgb.data() + y * stride;

  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = WriteRows(out, view, rows);
  if (std::fclose(out) != 0 || !written) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}
