// The XPC/XPV reader: the file's extension says which row order its planes
// have (XPC screen order, XPV plain order), else PicMode does. The whole
// picture is decoded first and then drawn row by row.
#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>

#include "formats/formats.h"
#include "formats/picture_file.h"
#include "formats/reader_keys.h"
#include "formats/xpic.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/graphics.h"

namespace {

// PicMode from the extension of the name in capitals; any other keeps it.
void TakePicModeFromName(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::string ext = ExtensionOf(upper);
  // A tricolour ".3" file is three planes in the XPC order.
  if (ext == "XPC" || ext == "3") Options().picMode = 1;
  if (ext == "XPV") Options().picMode = 0;
}

}  // namespace

bool LoadXpic(int16_t x, int16_t y, std::string_view name, uint8_t scale) {
  assert(Engine().running && "the picture engine owns the buffers the reader fills");
  const uint8_t savedColour = GetColor();
  // The planes stay in WorkPlanes exactly as stored: the layout-swap writer
  // works from them. Short reads are not failures.
  const std::span<uint8_t, kPlanesBytes> planes = WorkPlanes();
  size_t count = 0;
  uint32_t size = 0;
  if (ReadPictureFile(name, kXpicFileRule, planes, count, size) != PictureFileRead::Read)
    return false;
  Engine().formatTag = "xpic";
  UseSpectrumPicture();
  TakePicModeFromName(name);

  const int x0 = PlaceX(x, scale), y0 = PlaceY(y, scale);
  const DisplayOptions& o = Options();
  DecodeXpicPlanes(planes, o.picMode == 1, o.inverse != 0, PictureBuffer(),
                   {.thirdStart = &DiscardKeysAtThird});
  SetColor(savedColour);
  DrawPictureBuffer(x0, y0, scale);
  return true;
}
