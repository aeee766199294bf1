// When the headless screen presents: the first frame waits for something drawn
// or for a wait, and key checks made while a picture is drawn show nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/screen_changes.h"
#include "screen_fixture.h"

namespace {

class Presenting : public ScreenTest {};

void SolidBar(uint8_t colour, int left, int top, int right, int bottom) {
  SetFillStyle(kSolidFill, colour);
  Bar(left, top, right, bottom);
}

// Makes `change` and polls for a key once: the frames that presented.
int FramesFor(const std::function<void()>& change) {
  const int before = HeadlessPresentCount();
  change();
  KeyPressed();
  return HeadlessPresentCount() - before;
}

TEST_F(Presenting, TheFirstFrameIsTheFirstDrawingOrWait) {
  KeyPressed();
  WaitForRetrace();  // the screen is still the start's blank one
  EXPECT_EQ(HeadlessPresentCount(), 0) << "a poll mapped the blank start screen";
  PutPixel(5, 5, 7);
  WaitForRetrace();  // a larger redraw may follow: no first frame yet
  EXPECT_EQ(HeadlessPresentCount(), 0) << "a retrace mapped a screen still being drawn";
  KeyPressed();
  EXPECT_EQ(HeadlessPresentCount(), 1);
  PutPixel(6, 5, 7);
  WaitForRetrace();  // once shown, a retrace presents
  EXPECT_EQ(HeadlessPresentCount(), 2);

  CloseGraph();
  ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
  HeadlessPushKeys("x");
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(HeadlessPresentCount(), 2) << "a key waiting needs no frame";
  ReadKey();  // nothing queued: the wait shows the blank screen, then the script closes
  EXPECT_EQ(HeadlessPresentCount(), 3);
}

TEST_F(Presenting, KeyChecksWhileDrawingDropKeysAndShowNothing) {
  PutPixel(5, 5, 7);
  KeyPressed();
  const int start = HeadlessPresentCount();
  PutPixel(6, 5, 7);
  DacSetEntry(7, 1, 2, 3);
  HeadlessPushKeys("ab");
  DiscardKeysWhileDrawing();
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(HeadlessPresentCount(), start);

  // A close request's Esc is taken like any key; the next is due 100 ms later.
  RequestClose();
  DiscardKeysWhileDrawing();
  EXPECT_FALSE(KeyPressed());
  HeadlessAdvanceMs(100);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(HeadlessPresentCount(), start + 1);
}

// What each frame shows anew, in screen pixels: the 8x8 tiles drawn into
// (merged into rectangles over runs of the same columns), not those drawn
// with what they already showed, and for a palette change the tiles that
// show a changed entry.
TEST_F(Presenting, EachFrameShowsAnewOnlyTheChangedTiles) {
  using Areas = std::vector<ScreenArea>;
  struct Step {
    const char* name;
    std::function<void()> change;
    Areas shown;  // empty: no frame at all
  };
  const Step steps[] = {
      {"an L of two bars",
       [] {
         SolidBar(5, 8, 8, 23, 23);   // tiles 1..2 x 1..2
         SolidBar(5, 8, 24, 47, 31);  // tiles 1..5 x 3
       },
       {{8, 8, 16, 16}, {8, 24, 40, 8}}},
      {"the same again", [] { SolidBar(5, 8, 8, 23, 23); }, {}},
      {"one pixel changed in a redrawn bar",
       [] {
         SolidBar(5, 8, 8, 23, 23);
         PutPixel(20, 20, 6);
       },
       {{16, 16, 8, 8}}},
      {"a line",
       [] {
         SetColor(7);
         Line(0, 100, 15, 103);
       },
       {{0, 96, 16, 8}}},
      {"an entry one tile shows", [] { DacSetEntry(6, 1, 2, 3); }, {{16, 16, 8, 8}}},
      {"an entry nothing shows", [] { DacSetEntry(200, 1, 2, 3); }, {}},
      {"dots in 160 tiles apart: one rectangle a tile row",
       [] {
         for (int i = 0; i < 40; ++i)
           for (int row = 0; row < 4; ++row) PutPixel(16 * i + 8 * (row % 2), 200 + 8 * row, 9);
       },
       {{0, 200, 632, 8}, {8, 208, 632, 8}, {0, 216, 632, 8}, {8, 224, 632, 8}}},
      {"a clear shows the whole screen", [] { ClearDevice(); }, {{0, 0, 640, 480}}},
  };
  PutPixel(0, 0, 1);
  KeyPressed();  // the first frame
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int frames = FramesFor(step.change);
    if (step.shown.empty()) {
      EXPECT_EQ(frames, 0);
      continue;
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(HeadlessPresentedChanges().areas, step.shown);
  }
}

// A palette change shows anew exactly the tiles with a pixel of a changed
// entry: entries from both halves of the palette, in either tile of a pair
// and in the screen's last tile, next to pixels of unchanged entries that
// share a changed one's low or high four bits.
TEST_F(Presenting, ARecolouringShowsTheTilesOfEachChangedEntry) {
  struct Dot {
    uint8_t entry;
    int x, y;
    bool changed;
  };
  const Dot dots[] = {
      {0x05, 3, 8, true},     {0x15, 100, 8, false}, {0x8C, 13, 24, true},
      {0x0C, 200, 24, false}, {0x7F, 639, 40, true}, {0xF0, 320, 56, true},
      {0xF1, 336, 56, false}, {0x70, 8, 72, false},  {0x87, 471, 479, true},
  };
  for (const Dot& d : dots) PutPixel(d.x, d.y, d.entry);
  KeyPressed();  // the first frame
  std::vector<ScreenArea> expected;
  for (const Dot& d : dots)
    if (d.changed) expected.push_back({d.x & ~7, d.y & ~7, 8, 8});
  ASSERT_EQ(FramesFor([&] {
              for (const Dot& d : dots)
                if (d.changed) DacSetEntry(d.entry, 1, 2, 3);
            }),
            1);
  EXPECT_EQ(HeadlessPresentedChanges().areas, expected);
}

// The same on a screen whose width is no multiple of sixteen pixels: the
// tiles past the last whole pair are searched too, the last one partial.
TEST(RecolouredTiles, TheTilesPastTheLastPairAreSearched) {
  ChangeMap map;
  ResetChangeMap(map, 44, 8);  // tiles 0-3 in pairs, 4 and the partial 5 after
  std::vector<uint8_t> pixels(44 * 8, 0);
  pixels[1 * 44 + 35] = 0x91;  // tile 4
  pixels[7 * 44 + 43] = 0x12;  // tile 5, its last pixel
  pixels[2 * 44 + 9] = 0x91;   // tile 1
  DropUnchangedTiles(map, pixels.data());
  std::vector<ScreenArea> areas;
  std::vector<uint8_t> rows;
  TakeChangedAreas(map, areas, rows);  // the whole screen, taken
  PaletteEntries recoloured;
  recoloured[0x91] = recoloured[0x12] = true;
  DropUnchangedTiles(map, pixels.data());
  MarkRecolouredTiles(map, pixels.data(), recoloured);
  TakeChangedAreas(map, areas, rows);
  EXPECT_EQ(areas, (std::vector<ScreenArea>{{8, 0, 8, 8}, {32, 0, 12, 8}}));
  EXPECT_EQ(rows, (std::vector<uint8_t>{0, 1, 1, 0, 0, 0, 0, 1}));
}

// Within the tiles a frame shows anew, the screen rows that changed are
// flagged, so that a backend can leave out the others: the rows drawn, and the
// rows that show a recoloured entry, also in a tile marked for another row.
TEST_F(Presenting, EachFrameFlagsTheRowsThatChanged) {
  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<int> rows;
  };
  const Step steps[] = {
      {"a picture row by row, every other row as at x2",
       [] {
         for (int y = 40; y <= 46; y += 2) SolidBar(3, 16, y, 47, y);
       },
       {40, 42, 44, 46}},
      {"one pixel in a tile redrawn whole",
       [] {
         SolidBar(3, 16, 40, 23, 40);
         PutPixel(18, 44, 4);
       },
       {44}},
      {"a row drawn where the rows below show an entry recoloured",
       [] {
         PutPixel(100, 80, 5);
         DacSetEntry(6, 9, 9, 9);
       },
       {80, 83, 84}},
      {"an entry two rows show", [] { DacSetEntry(6, 1, 1, 1); }, {83, 84}},
  };
  SolidBar(6, 96, 83, 103, 84);  // entry 6 in rows 83 and 84 of one tile
  KeyPressed();                  // the first frame
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_EQ(FramesFor(step.change), 1);
    const ScreenChanges& changes = HeadlessPresentedChanges();
    std::vector<int> flagged;
    for (size_t y = 0; y < changes.rows.size(); ++y)
      if (changes.rows[y]) flagged.push_back(static_cast<int>(y));
    EXPECT_EQ(flagged, step.rows);
  }
  ClearDevice();
  KeyPressed();
  const std::vector<uint8_t>& rows = HeadlessPresentedChanges().rows;
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 0), 0) << "a clear flags every row";
}

}  // namespace
