// The XPC/XPV reader: three 6144-byte bit planes (red, green, blue) giving
// eight colours. XPC keeps the rows of each plane in the Spectrum screen order,
// XPV in plain order; the file's extension says which, else PicMode does. The
// whole picture is decoded first and then drawn row by row.
#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <span>

#include "formats/formats.h"
#include "formats/reader_keys.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

constexpr size_t kPlaneBytes = 6144;
constexpr int kThirdBytes = 2048;
constexpr int kThirds = 3;
constexpr int kRowsPerThird = 64;

using Planes = std::span<const uint8_t, kPlanesBytes>;

// PicMode from the extension of the name in capitals; any other keeps it.
void TakePicModeFromName(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::string ext = ExtensionOf(upper);
  if (ext == "XPC") Options().picMode = 1;
  if (ext == "XPV") Options().picMode = 0;
}

void DecodePlanes(Planes planes, bool spectrumOrder, bool inverse) {
  const auto red = planes.subspan<0, kPlaneBytes>();
  const auto green = planes.subspan<kPlaneBytes, kPlaneBytes>();
  const auto blue = planes.subspan<2 * kPlaneBytes, kPlaneBytes>();
  uint8_t* const buffer = PictureBuffer().data();
  for (int t = 0; t < kThirds; ++t) {
    int x = 0, line = 0;
    DiscardKeysAtThird(t);
    for (int n = 0; n < kThirdBytes; ++n) {
      const int at = kThirdBytes * t + n;
      const int row = kRowsPerThird * t + line;
      for (int bit = 7; bit >= 0; --bit, ++x) {
        int colour =
            ((red[at] >> bit) & 1) << 2 | ((green[at] >> bit) & 1) << 1 | ((blue[at] >> bit) & 1);
        if (inverse) colour = 7 - colour;
        buffer[x * kPictureHeight + row] = static_cast<uint8_t>(kBaseCode + colour);
      }
      if (x >= kPictureWidth) {
        x = 0;
        if (spectrumOrder) {
          line += 8;
          if (line >= kRowsPerThird) line = (n + 1) / 256;
        } else {
          line += 1;
        }
      }
    }
  }
}

}  // namespace

bool LoadXpic(int16_t x, int16_t y, std::string_view name, uint8_t scale) {
  assert(Engine().running && "the picture engine owns the buffers the reader fills");
  const uint8_t savedColour = GetColor();
  DosFile file;
  if (DosOpenRead(file, name) != kDosOk) return false;
  uint32_t size = 0;
  if (DosFileSize(file, size) != kDosOk || (size != kXpicSize && size != kXpicHobeta)) {
    DosClose(file);
    return false;
  }
  Engine().formatTag = "xpic";
  TakePicModeFromName(name);
  if (size >= kXpicHobeta) DosSeek(file, kHobetaHeaderSize);
  // The planes stay in WorkPlanes exactly as stored: the layout-swap writer
  // works from them. Read errors are not failures.
  const std::span<uint8_t, kPlanesBytes> planes = WorkPlanes();
  for (size_t p = 0; p < 3; ++p) {
    size_t count = 0;
    DosRead(file, planes.subspan(p * kPlaneBytes, kPlaneBytes), count);
  }
  DosClose(file);

  const int x0 = PlaceX(x, scale), y0 = PlaceY(y, scale);
  const DisplayOptions& o = Options();
  DecodePlanes(planes, o.picMode == 1, o.inverse != 0);
  SetColor(savedColour);
  DrawPictureBuffer(x0, y0, scale);
  return true;
}
