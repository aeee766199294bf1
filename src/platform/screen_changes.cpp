// The tile map of screen changes and the rectangles a presentation sends.
#include "platform/screen_changes.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

#include "platform/cpu_features.h"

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

// The recoloured entries: a byte for each entry for the plain scan, and for the
// shuffles two tables indexed by an entry's low four bits, in which bit
// (high & 7) of table[high >> 3] says whether entry 16 * high + low is in it.
struct RecolouredSet {
  std::array<uint8_t, kPaletteEntries> wanted{};
  alignas(16) uint8_t bits[2][16] = {};
};

RecolouredSet MakeRecolouredSet(const PaletteEntries& recoloured) {
  RecolouredSet set;
  for (int i = 0; i < kPaletteEntries; ++i) {
    if (!recoloured[i]) continue;
    set.wanted[i] = 1;
    set.bits[i >> 7][i & 15] |= static_cast<uint8_t>(1u << ((i >> 4) & 7));
  }
  return set;
}

// Marks the tiles of one screen row in which a pixel shows a recoloured
// entry, leaving out the tiles marked already when `skipMarked`; true when
// any was found.
bool MarkTilesShowingPlain(const RecolouredSet& set, const uint8_t* row, int from, int width,
                           uint8_t* tiles, bool skipMarked) {
  bool shows = false;
  for (int tx = from >> kChangeTileShift; tx * kChangeTileSize < width; ++tx) {
    if (tiles[tx] && skipMarked) continue;
    const int left = tx * kChangeTileSize, right = std::min(left + kChangeTileSize, width);
    uint8_t found = 0;
    for (int x = left; x < right; ++x) found |= set.wanted[row[x]];
    if (!found) continue;
    tiles[tx] = 1;
    shows = true;
  }
  return shows;
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels (two tiles) a register: each pixel's low four bits pick its
// byte of both tables, its high four bits the table and the bit in it. A
// FLASH swap recolours up to 112 entries, so a few compares would not do.
__attribute__((target("ssse3"))) bool MarkTilesShowingSsse3(const RecolouredSet& set,
                                                            const uint8_t* row, int width,
                                                            uint8_t* tiles, bool skipMarked) {
  const __m128i lowBits = _mm_set1_epi8(0x0F);
  const __m128i eight = _mm_set1_epi8(8);
  const __m128i table0 = _mm_load_si128(reinterpret_cast<const __m128i*>(set.bits[0]));
  const __m128i table1 = _mm_load_si128(reinterpret_cast<const __m128i*>(set.bits[1]));
  const __m128i bitOf = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  bool shows = false;
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    uint8_t* pair = tiles + (x >> kChangeTileShift);
    if (skipMarked && pair[0] && pair[1]) continue;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i low = _mm_and_si128(v, lowBits);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), lowBits);
    const __m128i upper = _mm_cmpeq_epi8(_mm_and_si128(high, eight), eight);
    const __m128i entries = _mm_or_si128(_mm_and_si128(upper, _mm_shuffle_epi8(table1, low)),
                                         _mm_andnot_si128(upper, _mm_shuffle_epi8(table0, low)));
    const __m128i hit = _mm_and_si128(entries, _mm_shuffle_epi8(bitOf, high));
    const int missed = _mm_movemask_epi8(_mm_cmpeq_epi8(hit, _mm_setzero_si128()));
    if (missed == 0xFFFF) continue;
    for (int half = 0; half < 2; ++half) {
      if ((missed >> (8 * half) & 0xFF) == 0xFF || (skipMarked && pair[half])) continue;
      pair[half] = 1;
      shows = true;
    }
  }
  if (x < width && MarkTilesShowingPlain(set, row, x, width, tiles, skipMarked)) shows = true;
  return shows;
}

#endif

bool MarkTilesShowing(const RecolouredSet& set, const uint8_t* row, int width, uint8_t* tiles,
                      bool skipMarked) {
#if defined(__x86_64__) || defined(__i386__)
  if (CpuHasSsse3()) return MarkTilesShowingSsse3(set, row, width, tiles, skipMarked);
#endif
  return MarkTilesShowingPlain(set, row, 0, width, tiles, skipMarked);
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
  const RecolouredSet set = MakeRecolouredSet(recoloured);
  for (int ty = 0; ty < map.tilesHigh; ++ty) {
    const int top = ty * kChangeTileSize, bottom = std::min(top + kChangeTileSize, map.height);
    uint8_t* tileRow = map.tiles.data() + static_cast<size_t>(ty) * map.tilesWide;
    for (int y = top; y < bottom; ++y) {
      // A row already sent in every marked tile needs looking at only in the
      // tiles not marked.
      const bool rowSent = !map.rowsKnown || map.rows[y];
      if (MarkTilesShowing(set, pixels + static_cast<size_t>(y) * map.width, map.width, tileRow,
                           rowSent))
        map.rows[y] = 1;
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
