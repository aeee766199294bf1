// Writes the headless screen as an RGB PNG, with the palette's 6-bit
// components shown as the display would show them.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/palette.h"

bool HeadlessWritePng(const std::string& path) {
  ScreenView view = GetScreenView();
  if (view.width <= 0 || view.height <= 0) return false;
  PaletteBytes palette;
  DacReadAll(palette);

  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(out);
    std::remove(path.c_str());
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, view.width, view.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(view.width) * 3);
  for (int y = 0; y < view.height; ++y) {
    const uint8_t* src = view.pixels + static_cast<size_t>(y) * view.width;
    for (int x = 0; x < view.width; ++x)
      for (int c = 0; c < 3; ++c) row[3 * x + c] = Expand6To8(palette[3 * src[x] + c]);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}
