#include "shell/mode_change.h"

#include "picture/options.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "shell/settings.h"

namespace {
PaletteBytes savedPalette;  // the shell's 768-byte buffer across a mode change
}

void ChangeVideoMode(int16_t mode) {
  Shell().videoMode = mode;
  DisplayOptions& o = Options();
  const uint8_t flash = o.flash.exchange(0);
  {
    PaletteGuard guard;  // a swap already under way finishes first
    ReadPalette(savedPalette);
    SetGraphMode(mode);
    ClearDevice();
    WritePalette(savedPalette);
  }
  o.flash = flash;
}
