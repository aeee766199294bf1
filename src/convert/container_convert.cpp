/*
 * Outside a container the conversion's own reader does the work; inside one the screen's bytes are
 * shown directly.
 */
#include "convert/container_convert.h"

#include "formats/formats.h"
#include "panels/container_folder.h"

namespace {

// `entry` must refer into the panel's own list, not to a copy: two places past Entry(1) gives 3.
uint16_t NumberOf(const Panel& panel, const PanelEntry& entry) {
  return static_cast<uint16_t>(&entry - &panel.Entry(1) + 1);
}

}  // namespace

bool ReadForConversion(const Conversion& conversion, const Panel& panel, const PanelEntry& entry,
                       int16_t x, int16_t y, uint8_t scale) {
  if (!InContainer(panel)) return conversion.reader(x, y, entry.name.View(), scale);
  const ContainerScreen* screen = EntryScreen(panel, NumberOf(panel, entry));
  const bool readsScr = conversion.reader == LoadPicture || conversion.reader == LoadScr;
  // Both refusals come before ShowScrBytes is called.
  if (!screen || !readsScr) return false;
  ShowScrBytes(x, y, screen->bytes, scale);
  return true;
}
