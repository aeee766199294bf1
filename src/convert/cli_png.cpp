// The PNG encoder: one indexed frame, compressed for speed (scripts convert
// thousands of screens at a time).
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <utility>

#include "convert/cli_encode.h"

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Blocks libpng and its compressor free, kept for the next image: every
// image of a batch asks for the same sizes, and handing them back to the
// system between images costs more than compressing a whole screen. Each
// block starts with its size; the cache holds the blocks' own addresses.
constexpr size_t kBlockHeader = 2 * sizeof(png_alloc_size_t);  // keeps the alignment of malloc

// One cache per thread, so that images encoded side by side share nothing.
struct BlockCache {
  static constexpr size_t kKept = 16;
  std::vector<png_alloc_size_t*> blocks;
  ~BlockCache() {
    for (png_alloc_size_t* block : blocks) std::free(block);
  }
};

BlockCache& Cache() {
  thread_local BlockCache cache;
  return cache;
}

png_voidp CachedMalloc(png_structp, png_alloc_size_t size) {
  auto& blocks = Cache().blocks;
  for (auto it = blocks.begin(); it != blocks.end(); ++it)
    if ((*it)[0] == size) {
      png_alloc_size_t* block = *it;
      blocks.erase(it);
      return reinterpret_cast<uint8_t*>(block) + kBlockHeader;
    }
  auto* block = static_cast<png_alloc_size_t*>(std::malloc(kBlockHeader + size));
  if (!block) return nullptr;
  block[0] = size;
  return reinterpret_cast<uint8_t*>(block) + kBlockHeader;
}

void CachedFree(png_structp, png_voidp pointer) {
  if (!pointer) return;
  auto* block = reinterpret_cast<png_alloc_size_t*>(static_cast<uint8_t*>(pointer) - kBlockHeader);
  auto& blocks = Cache().blocks;
  if (blocks.size() < BlockCache::kKept)
    blocks.push_back(block);
  else
    std::free(block);
}

int BitDepthFor(size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// Kept apart from C++ objects with destructors: libpng reports errors by
// longjmp back into this function.
bool WritePng(png_structp png, png_infop info, const IndexedFrames& frames,
              const png_color* palette, int paletteSize, const png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, frames.width, frames.height, BitDepthFor(frames.colours.size()),
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, paletteSize);
  // Screens are flat runs of a few colours: no row filter and the fastest
  // deflate level already pack them to a few kilobytes, at a fraction of the
  // time that the default level or the run-length strategy take.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  // Every index is in the palette by construction: libpng need not look at
  // each pixel again to check.
  png_set_check_for_invalid_index(png, 0);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

void ReleasePngBlocks() {
  for (png_alloc_size_t* block : Cache().blocks) std::free(block);
  Cache().blocks.clear();
}

bool EncodePng(const IndexedFrames& frames, std::vector<uint8_t>& out) {
  out.clear();
  if (frames.frames.empty() || frames.colours.empty() || frames.colours.size() > 256) return false;
  std::vector<png_color> palette;
  for (const Rgb8& c : frames.colours) palette.push_back({c.red, c.green, c.blue});
  // Rows packed to the bit depth here, leftmost pixel in the highest bits.
  const int depth = BitDepthFor(frames.colours.size());
  const int perByte = 8 / depth;
  const size_t rowBytes = (static_cast<size_t>(frames.width) + perByte - 1) / perByte;
  thread_local std::vector<uint8_t> packed;
  packed.assign(rowBytes * frames.height, 0);
  const std::vector<uint8_t>& pixels = frames.frames[0];
  for (int y = 0; y < frames.height; ++y) {
    const uint8_t* from = pixels.data() + static_cast<size_t>(y) * frames.width;
    uint8_t* to = packed.data() + y * rowBytes;
    if (depth == 4 && frames.width % 2 == 0) {  // the usual case: two pixels a byte
      for (size_t i = 0; i < rowBytes; ++i)
        to[i] = static_cast<uint8_t>(from[2 * i] << 4 | from[2 * i + 1]);
      continue;
    }
    int shift = 8 - depth;
    for (int x = 0; x < frames.width; ++x) {
      *to |= static_cast<uint8_t>(from[x] << shift);
      shift -= depth;
      if (shift < 0) {
        shift = 8 - depth;
        ++to;
      }
    }
  }
  thread_local std::vector<png_bytep> rows;
  rows.resize(frames.height);
  for (int y = 0; y < frames.height; ++y) rows[y] = packed.data() + y * rowBytes;

  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                              nullptr, CachedMalloc, CachedFree);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  const bool ok =
      WritePng(png, info, frames, palette.data(), static_cast<int>(palette.size()), rows.data());
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return ok;
}
