// The tile map of screen changes and the rectangles a presentation sends.
#include "platform/screen_changes.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// More rectangles than this (scattered FLASH cells, text all over the screen)
// are merged into one a tile row, so a frame never sends a flood of tiny ones.
constexpr size_t kMaxAreas = 128;

// A rectangle still growing downwards: its tile columns and where it is.
struct OpenArea {
  int first = 0;
  int last = 0;
  size_t area = 0;
};

// Collects the marked tiles as rectangles: in each tile row the runs of marked
// tiles (or, with `rowBounds`, one run from the first marked tile to the last),
// each extending the rectangle of the row above when it spans the same columns.
void CollectAreas(const ChangeMap& map, bool rowBounds, std::vector<ScreenArea>& areas) {
  areas.clear();
  std::vector<OpenArea> open, next;
  for (int ty = 0; ty < map.tilesHigh; ++ty) {
    const uint8_t* row = map.tiles.data() + static_cast<size_t>(ty) * map.tilesWide;
    next.clear();
    size_t above = 0;
    const auto addRun = [&](int first, int last) {
      while (above < open.size() && open[above].first < first) ++above;
      if (above < open.size() && open[above].first == first && open[above].last == last) {
        areas[open[above].area].height += kChangeTileSize;
        next.push_back(open[above++]);
        return;
      }
      areas.push_back({first * kChangeTileSize, ty * kChangeTileSize,
                       (last - first + 1) * kChangeTileSize, kChangeTileSize});
      next.push_back({first, last, areas.size() - 1});
    };
    if (rowBounds) {
      int first = 0;
      while (first < map.tilesWide && !row[first]) ++first;
      if (first < map.tilesWide) {
        int last = map.tilesWide - 1;
        while (!row[last]) --last;
        addRun(first, last);
      }
    } else {
      for (int tx = 0; tx < map.tilesWide;) {
        if (!row[tx]) {
          ++tx;
          continue;
        }
        const int first = tx;
        while (tx < map.tilesWide && row[tx]) ++tx;
        addRun(first, tx - 1);
      }
    }
    open.swap(next);
  }
  // The last tile column and row may reach past a screen that is no multiple
  // of the tile size.
  for (ScreenArea& a : areas) {
    a.width = std::min(a.width, map.width - a.x);
    a.height = std::min(a.height, map.height - a.y);
  }
}

// One screen row against the same row as last taken, which then takes the
// new pixels: the tiles in which they differ are set in `differs`, and true
// when any did.
bool CompareRow(const uint8_t* now, uint8_t* was, int width, uint8_t* differs) {
  bool any = false;
  int x = 0;
#if defined(__SSE2__)
  // Two tiles a register; the mask has a bit a pixel, set where it is equal.
  for (; x + 16 <= width; x += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + x));
    const int equal = _mm_movemask_epi8(_mm_cmpeq_epi8(a, b));
    if (equal == 0xFFFF) continue;
    if ((equal & 0xFF) != 0xFF) differs[x >> kChangeTileShift] = 1;
    if ((equal >> 8) != 0xFF) differs[(x >> kChangeTileShift) + 1] = 1;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(was + x), a);
    any = true;
  }
#endif
  // A whole tile row is one 8-byte word: compared in a register, no call.
  for (; x + kChangeTileSize <= width; x += kChangeTileSize) {
    uint64_t a = 0, b = 0;
    std::memcpy(&a, now + x, sizeof a);
    std::memcpy(&b, was + x, sizeof b);
    if (a == b) continue;
    differs[x >> kChangeTileShift] = 1;
    std::memcpy(was + x, &a, sizeof a);
    any = true;
  }
  // The last tile of a screen that is no multiple of the tile size.
  if (x < width && std::memcmp(now + x, was + x, width - x) != 0) {
    differs[x >> kChangeTileShift] = 1;
    std::memcpy(was + x, now + x, width - x);
    any = true;
  }
  return any;
}

}  // namespace

void ResetChangeMap(ChangeMap& map, int width, int height) {
  map.width = std::max(width, 0);
  map.height = std::max(height, 0);
  map.tilesWide = (map.width + kChangeTileSize - 1) >> kChangeTileShift;
  map.tilesHigh = (map.height + kChangeTileSize - 1) >> kChangeTileShift;
  map.tiles.assign(static_cast<size_t>(map.tilesWide) * map.tilesHigh, 0);
  map.whole = true;
  map.taken.assign(static_cast<size_t>(map.width) * map.height, 0);
  map.rows.assign(static_cast<size_t>(map.height), 0);
  map.rowsKnown = false;
}

void MarkChangedRect(ChangeMap& map, int left, int top, int right, int bottom) {
  const int first = left >> kChangeTileShift, last = right >> kChangeTileShift;
  for (int ty = top >> kChangeTileShift; ty <= bottom >> kChangeTileShift; ++ty) {
    uint8_t* row = map.tiles.data() + static_cast<size_t>(ty) * map.tilesWide;
    std::fill(row + first, row + last + 1, 1);
  }
}

void DropUnchangedTiles(ChangeMap& map, const uint8_t* pixels) {
  if (!pixels || map.taken.size() != static_cast<size_t>(map.width) * map.height) return;
  if (map.whole) {
    std::copy(pixels, pixels + map.taken.size(), map.taken.begin());
    return;
  }
  std::vector<uint8_t>& differs = map.differs;
  for (int ty = 0; ty < map.tilesHigh; ++ty) {
    uint8_t* tileRow = map.tiles.data() + static_cast<size_t>(ty) * map.tilesWide;
    const uint8_t* firstMarked =
        std::find_if(tileRow, tileRow + map.tilesWide, [](uint8_t t) { return t != 0; });
    if (firstMarked == tileRow + map.tilesWide) continue;
    const int first = static_cast<int>(firstMarked - tileRow);
    int last = map.tilesWide - 1;
    while (!tileRow[last]) --last;
    differs.assign(static_cast<size_t>(map.tilesWide), 0);
    const int top = ty * kChangeTileSize, bottom = std::min(top + kChangeTileSize, map.height);
    // From the first marked tile to the last: a tile not marked holds what
    // was taken already, so it compares equal and stays unmarked.
    const int left = first * kChangeTileSize;
    const int span = std::min((last + 1) * kChangeTileSize, map.width) - left;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* now = pixels + static_cast<size_t>(y) * map.width + left;
      uint8_t* was = map.taken.data() + static_cast<size_t>(y) * map.width + left;
      map.rows[y] = CompareRow(now, was, span, differs.data() + first);
    }
    std::copy(differs.begin(), differs.end(), tileRow);
  }
  map.rowsKnown = true;
}

void MarkRecolouredTiles(ChangeMap& map, const uint8_t* pixels, const PaletteEntries& recoloured) {
  if (map.whole || recoloured.none() || !pixels) return;
  if (recoloured.all()) {
    map.whole = true;
    return;
  }
  std::array<uint8_t, kPaletteEntries> wanted{};
  for (int i = 0; i < kPaletteEntries; ++i) wanted[i] = recoloured[i];
  for (int ty = 0; ty < map.tilesHigh; ++ty) {
    const int top = ty * kChangeTileSize, bottom = std::min(top + kChangeTileSize, map.height);
    uint8_t* tileRow = map.tiles.data() + static_cast<size_t>(ty) * map.tilesWide;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* p = pixels + static_cast<size_t>(y) * map.width;
      // A row already sent in every marked tile needs looking at only in the
      // tiles not marked.
      const bool rowSent = !map.rowsKnown || map.rows[y];
      bool shows = false;
      for (int tx = 0; tx < map.tilesWide; ++tx) {
        if (tileRow[tx] && rowSent) continue;
        const int left = tx * kChangeTileSize, right = std::min(left + kChangeTileSize, map.width);
        uint8_t found = 0;
        for (int x = left; x < right; ++x) found |= wanted[p[x]];
        if (!found) continue;
        tileRow[tx] = 1;
        shows = true;
      }
      if (shows) map.rows[y] = 1;
    }
  }
}

bool TakeChangedAreas(ChangeMap& map, std::vector<ScreenArea>& areas, std::vector<uint8_t>& rows) {
  const bool whole = map.whole;
  if (whole) {
    areas.assign(1, ScreenArea{0, 0, map.width, map.height});
  } else {
    CollectAreas(map, false, areas);
    if (areas.size() > kMaxAreas) CollectAreas(map, true, areas);
  }
  rows.resize(static_cast<size_t>(map.height));
  if (whole || !map.rowsKnown)
    std::fill(rows.begin(), rows.end(), 1);
  else
    std::copy(map.rows.begin(), map.rows.end(), rows.begin());
  std::fill(map.tiles.begin(), map.tiles.end(), 0);
  std::fill(map.rows.begin(), map.rows.end(), 0);
  map.rowsKnown = false;
  map.whole = false;
  return whole;
}

PaletteEntries ChangedEntries(const PaletteBytes& before, const PaletteBytes& after) {
  PaletteEntries changed;
  for (int i = 0; i < kPaletteEntries; ++i)
    changed[i] = before[3 * i] != after[3 * i] || before[3 * i + 1] != after[3 * i + 1] ||
                 before[3 * i + 2] != after[3 * i + 2];
  return changed;
}
