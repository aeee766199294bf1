// Placing, scaling and clearing a picture on every screen size: centred
// corners, one screen row per picture row, clipping of negative corners.
#include "picture/engine.h"

#include "formats/formats.h"
#include "formats/scr_fixture.h"
#include "platform/graphics.h"

namespace {

struct PlacementCase {
  int16_t mode;
  uint8_t scale;
  int left, top;  // centred corner
};

// clang-format off
const PlacementCase kPlacements[] = {
    // mode          s   left  top
    {kMode640x480,   1,  191,  143},
    {kMode640x480,   2,   63,   47},
    {kMode640x480,   3,  -64,  -48},
    {kMode640x480,   4, -192, -144},
    {kMode800x600,   1,  271,  203},
    {kMode800x600,   2,  143,  107},
    {kMode800x600,   3,   15,   11},
    {kMode800x600,   4, -112,  -84},
    {kMode1024x768,  1,  383,  287},
    {kMode1024x768,  2,  255,  191},
    {kMode1024x768,  3,  127,   95},
    {kMode1024x768,  4,    0,    0},
};
// clang-format on

// Each cell's ink is another of the 16 colours, so a picture drawn shifted
// by one cell or mirrored shows.
int CellInk(int row, int column) {
  return (3 * row + column) % 16;
}
uint8_t InkAttr(int row, int column) {
  const int ink = CellInk(row, column);
  return static_cast<uint8_t>((ink & 7) | (ink & 8 ? 0x40 : 0));
}

using Placement = ReaderTest;

TEST_F(Placement, CentredPictureAtEveryScreenSizeAndScale) {
  drive->Write("INK.SCR", MakeScr([](int, int) { return true; }, InkAttr));
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " scale " << int{c.scale});
    ASSERT_TRUE(SetGraphMode(c.mode));
    EXPECT_EQ(PlaceX(-1, c.scale), c.left);
    EXPECT_EQ(PlaceY(-1, c.scale), c.top);
    ASSERT_TRUE(LoadScr(-1, -1, "INK.SCR", c.scale));
    const ScreenView screen = GetScreenView();
    for (int sy = 0; sy < screen.height; ++sy)
      for (int sx = 0; sx < screen.width; ++sx) {
        const int dx = sx - c.left, dy = sy - c.top;
        uint8_t want = 0;
        // Only the first screen row of each picture row is drawn.
        if (dx >= 0 && dx < 256 * c.scale && dy >= 0 && dy < 192 * c.scale && dy % c.scale == 0)
          want = kBase[CellInk(dy / c.scale / 8, dx / c.scale / 8)];
        ASSERT_EQ(screen.pixels[sy * screen.width + sx], want) << sx << "," << sy;
      }
  }
}

TEST_F(Placement, OtherCornersAreUsedAsGiven) {
  EXPECT_EQ(PlaceX(-2, 1), -2);
  EXPECT_EQ(PlaceY(0, 4), 0);
  EXPECT_EQ(PlaceX(400, 3), 400);
}

struct ClearCase {
  int16_t mode, x, y;
  uint8_t scale;
  int left, top, right, bottom;
};

// clang-format off
const ClearCase kClears[] = {
    // mode          x    y   s   filled rectangle
    {kMode640x480,  -1,  -1,  1,  191, 143, 446, 334},
    {kMode800x600,  10,  -1,  2,   10, 107, 521, 490},
    {kMode640x480,  -1,  -1,  3,  -64, -48, 703, 527},
};
// clang-format on

TEST_F(Placement, ClearPictureAreaFillsExactlyThePictureWithColourZero) {
  for (const ClearCase& c : kClears) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " scale " << int{c.scale});
    ASSERT_TRUE(SetGraphMode(c.mode));
    SetFillStyle(kSolidFill, 9);
    Bar(0, 0, GetMaxX(), GetMaxY());
    SetFillStyle(kEmptyFill, 12);
    ClearPictureArea(c.x, c.y, c.scale);
    EXPECT_EQ(GetFillSettings().pattern, kEmptyFill);
    EXPECT_EQ(GetFillSettings().color, 12);
    const ScreenView screen = GetScreenView();
    for (int sy = 0; sy < screen.height; ++sy)
      for (int sx = 0; sx < screen.width; ++sx) {
        const bool inside = sx >= c.left && sx <= c.right && sy >= c.top && sy <= c.bottom;
        ASSERT_EQ(screen.pixels[sy * screen.width + sx], inside ? 0 : 9) << sx << "," << sy;
      }
  }
}

}  // namespace
