// What changed on the screen since a backend last showed it. The graphics
// kernel marks the 8x8 tiles its drawing writes; at a presentation a backend
// takes them, with the tiles that show a palette entry whose colour changed
// since its last frame, as a few rectangles, and converts and sends only those.
// For the backends and the tests, not the program.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/palette.h"

// A rectangle of screen pixels.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenArea&) const = default;
};

using PaletteEntries = std::bitset<kPaletteEntries>;

// Tiles are 8x8 screen pixels: a text row, a Spectrum cell at x1.
constexpr int kChangeTileShift = 3;
constexpr int kChangeTileSize = 1 << kChangeTileShift;

// The tiles written since they were last taken, and the screen as it was
// then, so that a redraw of the same pixels (the preview of a picture drawn
// again, an unchanged line of text) sends nothing.
struct ChangeMap {
  int width = 0;  // the screen's size in pixels
  int height = 0;
  int tilesWide = 0;
  int tilesHigh = 0;
  std::vector<uint8_t> tiles;    // row by row; nonzero: written
  bool whole = false;            // the whole screen (a new mode, a clear)
  std::vector<uint8_t> taken;    // the pixels as they were when last taken
  std::vector<uint8_t> differs;  // scratch of one tile row, kept to allocate nothing
  // Screen rows, finer than the tiles: nonzero where a marked tile's pixels
  // differ from those taken last or show a recoloured entry. Only known once
  // DropUnchangedTiles compared the tiles (`rowsKnown`); until then every row
  // of a marked tile counts as changed. A picture drawn at x2 with its lined
  // look changes every other row of its tiles.
  std::vector<uint8_t> rows;
  bool rowsKnown = false;
};

// Sizes the map for a width x height screen, all of it changed.
void ResetChangeMap(ChangeMap& map, int width, int height);

// One pixel on the screen; the graphics kernel's per-pixel writes call this.
inline void MarkChangedPixel(ChangeMap& map, int x, int y) {
  map.tiles[static_cast<size_t>(y >> kChangeTileShift) * map.tilesWide + (x >> kChangeTileShift)] =
      1;
}

// A rectangle already clipped to the screen, both corners included.
void MarkChangedRect(ChangeMap& map, int left, int top, int right, int bottom);

inline void MarkWholeScreenChanged(ChangeMap& map) {
  map.whole = true;
}

// Unmarks the written tiles whose pixels are what they were when last taken,
// notes the rows in which the others differ, and keeps the pixels for the
// next time.
void DropUnchangedTiles(ChangeMap& map, const uint8_t* pixels);

// Marks every tile in which a pixel shows one of the `recoloured` entries,
// and the rows that show them.
void MarkRecolouredTiles(ChangeMap& map, const uint8_t* pixels, const PaletteEntries& recoloured);

// The marked tiles as disjoint rectangles in screen pixels, top to bottom,
// clipped to the screen, and the marks cleared. True (and one rectangle, the
// screen) when the whole screen was marked. `rows` gets a flag a screen row:
// nonzero where the rectangles' pixels changed; in a row left at zero they
// show what they showed when last taken.
bool TakeChangedAreas(ChangeMap& map, std::vector<ScreenArea>& areas, std::vector<uint8_t>& rows);

// The entries whose colour differs between two palettes.
PaletteEntries ChangedEntries(const PaletteBytes& before, const PaletteBytes& after);

// What a presentation must show again.
struct ScreenChanges {
  bool whole = false;             // the whole screen
  std::vector<ScreenArea> areas;  // the parts of it (the screen itself when whole)
  // A flag a screen row: zero where the areas show what the last frame did
  // (see TakeChangedAreas); a backend may send only the other rows.
  std::vector<uint8_t> rows;
  bool Empty() const { return !whole && areas.empty(); }
};

// The palette a backend's last frame showed.
struct ShownPalette {
  PaletteBytes dac{};
  bool valid = false;  // false: no frame yet, everything is new
};

// Takes the screen's changes since the last call and adds the pixels that show
// an entry whose colour differs from `shown`; the current palette goes into
// `shown`, for the frame about to be presented with it. With nothing shown yet
// the whole screen is changed. Main thread only (graphics.cpp).
void TakeScreenChanges(ShownPalette& shown, ScreenChanges& changes);
