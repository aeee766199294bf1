// The GIF encoder: one global colour table; two or more frames become an
// endless animation, one frame a still GIF.
#include <gif_lib.h>

#include <cstring>

#include "convert/cli_encode.h"

namespace {

// Builds a whole GIF in the caller's vector through giflib. EncodeGif checks the frames, pads
// their colours to a table and opens giflib with the vector as user data, which this callback
// extends with each piece giflib writes. PutFrames then keeps the order of the format: screen
// descriptor, loop block when animated, and for each frame its delay, descriptor and rows. A
// failed step ends the writing, and the vector is left empty.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  // giflib takes a count other than `length` as a failed write.
  return length;
}

// The colour table's size: a power of two from 2 to 256.
int TableSizeFor(size_t colours) {
  // Five colours give 8 and a single one gives 2; GifMakeMapObject accepts only powers of two.
  int size = 2;
  while (static_cast<size_t>(size) < colours) size *= 2;
  return size;
}

bool PutLoopForever(GifFileType* gif) {
  static const char kApplication[] = "NETSCAPE2.0";
  const GifByteType loop[3] = {1, 0, 0};  // sub-block 1: loop count 0 = forever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutDelay(GifFileType* gif, int centiseconds) {
  GraphicsControlBlock control{};
  // Each frame covers the whole screen, so the one before it need not be cleared.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = centiseconds;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
         GIF_OK;
}

bool PutFrames(GifFileType* gif, const IndexedFrames& frames, ColorMapObject* table) {
  const bool animated = frames.frames.size() > 1;
  // Set before the screen descriptor, which writes the header with the version in it; the
  // extensions of an animation need GIF89a.
  EGifSetGifVersion(gif, animated);
  if (EGifPutScreenDesc(gif, frames.width, frames.height, 8, 0, table) != GIF_OK) return false;
  if (animated && !PutLoopForever(gif)) return false;
  for (const std::vector<uint8_t>& pixels : frames.frames) {
    // A delay applies to the image that follows it, so it goes before the descriptor.
    if (animated && !PutDelay(gif, kFlashPhaseCentiseconds)) return false;
    if (EGifPutImageDesc(gif, 0, 0, frames.width, frames.height, false, nullptr) != GIF_OK)
      return false;
    for (int y = 0; y < frames.height; ++y) {
      auto* row = const_cast<GifPixelType*>(pixels.data() + static_cast<size_t>(y) * frames.width);
      if (EGifPutLine(gif, row, frames.width) != GIF_OK) return false;
    }
  }
  return true;
}

}  // namespace

bool EncodeGif(const IndexedFrames& frames, std::vector<uint8_t>& out) {
  out.clear();
  if (frames.frames.empty() || frames.colours.empty() || frames.colours.size() > 256) return false;
  std::vector<GifColorType> colours(TableSizeFor(frames.colours.size()));  // padding black
  for (size_t i = 0; i < frames.colours.size(); ++i)
    colours[i] = {frames.colours[i].red, frames.colours[i].green, frames.colours[i].blue};
  ColorMapObject* table = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  if (!table) return false;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
  if (!gif) {
    GifFreeMapObject(table);
    return false;
  }
  bool ok = PutFrames(gif, frames, table);
  // The close stands first in the condition so that it runs even after a failed write: it frees
  // `gif`.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  // giflib works on its own copy of the table, so this one is freed here either way.
  GifFreeMapObject(table);
  if (!ok) out.clear();
  return ok;
}
