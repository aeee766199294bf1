// The graphics kernel against exact pixels: bars, lines, pixels, text, images,
// modes and the drawing state.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/font.h"
#include "platform/palette.h"
#include "platform/test_hooks.h"
#include "screen_fixture.h"

namespace {

using Graphics = ScreenTest;

// It stands in eLeft, where no real expectation can be negative, because the expected corners are
// already clipped to the screen.
constexpr int kNothing = -1;  // marks a case that draws no pixel

TEST_F(Graphics, BarFillsBothCornersInAnyOrderClippedToTheScreen) {
  struct Case {
    int left, top, right, bottom;
    int eLeft, eTop, eRight, eBottom;  // eLeft == kNothing: nothing drawn
  };
  // clang-format off
  const Case cases[] = {
      { 10,  20,   30,  40,    10,  20,  30,  40},
      { 30,  40,   10,  20,    10,  20,  30,  40},   // corners swapped
      { 30,  20,   10,  40,    10,  20,  30,  40},   // only x swapped
      {  5,   5,    5,   5,     5,   5,   5,   5},   // one pixel
      {-10,  -5,    3,   4,     0,   0,   3,   4},   // negative corner
      {630, 470,  700, 500,   630, 470, 639, 479},   // past the right and bottom
      {-99, -99, 1000, 900,     0,   0, 639, 479},   // larger than the screen
      {-20, -20,   -1,  -1, kNothing, 0,   0,   0},  // above-left of the screen
      {640,   0,  700,  10, kNothing, 0,   0,   0},  // right of the screen
      {  0, 480,   10, 490, kNothing, 0,   0,   0},  // below the screen
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case starts from a cleared screen, as Painted reports whatever has been drawn so far.
    ClearDevice();
    SetColor(3);  // the drawing colour plays no part
    SetFillStyle(kSolidFill, 9);
    Bar(c.left, c.top, c.right, c.bottom);
    const PointSet expected =
        c.eLeft == kNothing ? PointSet{} : Rect(c.eLeft, c.eTop, c.eRight, c.eBottom);
    EXPECT_EQ(Painted(), expected) << c.left << "," << c.top << "-" << c.right << "," << c.bottom;
    // Painted gives only the places of the pixels, so the colour is checked apart, at one corner
    // that is known to be on the screen.
    if (c.eLeft != kNothing) {
      EXPECT_EQ(GetPixel(c.eLeft, c.eTop), 9);
    }
  }
}

TEST_F(Graphics, EmptyFillPaintsColourZero) {
  SetFillStyle(kSolidFill, 5);
  Bar(0, 0, 20, 20);
  // The 9 given here must not show: an empty fill writes 0 whatever its colour is. The pixels from
  // 5 to 10 both ways, 6 x 6 of them, thus drop out of the painted set.
  SetFillStyle(kEmptyFill, 9);
  Bar(5, 5, 10, 10);
  PointSet expected = Rect(0, 0, 20, 20);
  for (const Point& p : Rect(5, 5, 10, 10)) expected.erase(p);
  EXPECT_EQ(Painted(), expected);
}

TEST_F(Graphics, LineSetsOnePixelPerStepIncludingBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
    PointSet expected;
  };
  // In (10,0)-(0,2) y rises by 1 in 5 steps of x: at x = 8 it is 0.4 and rounds to 0, at x = 7 it
  // is 0.6 and rounds to 1. Exact halves, as at x = 1 and x = 3 of (0,0)-(4,2), go to the larger y
  // from either end, which is what makes both directions give the same pixels.
  const Case cases[] = {
      {3, 5, 7, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
      {7, 5, 3, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
      {2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {2, 4, 2, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {5, 5, 5, 5, {{5, 5}}},
      // Shallow and steep: the minor coordinate rounds to the nearest, and the
      // same pixels come out whichever end the line starts from.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {10,
       0,
       0,
       2,
       {{10, 0}, {9, 0}, {8, 0}, {7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 2}, {1, 2}, {0, 2}}},
      // Clipped.
      {-2, 1, 2, 1, {{0, 1}, {1, 1}, {2, 1}}},
      {-2, -2, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {637, 477, 642, 482, {{637, 477}, {638, 478}, {639, 479}}},
      {-5, -1, -1, -5, {}},
      {640, 10, 700, 20, {}},
  };
  for (const Case& c : cases) {
    ClearDevice();
    SetFillStyle(kSolidFill, 3);  // the fill colour plays no part
    SetColor(12);
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Painted(), c.expected) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    // The set comparison says nothing of the colour, so each expected pixel is read back as well.
    for (const Point& p : c.expected) EXPECT_EQ(GetPixel(p.first, p.second), 12);
  }
}

TEST_F(Graphics, VeryLongLinesDrawOnlyTheirVisiblePart) {
  SetColor(7);
  Line(-1000000, 240, 1000000, 240);
  EXPECT_EQ(Painted(), Rect(0, 240, 639, 240));
  ClearDevice();
  // The ends lie 4,000,000,000 apart on both axes, more than a 32-bit int holds, so the
  // differences need a wider type. The visible part runs from (0,0) to (479,479), where the
  // screen's height ends it.
  Line(-2000000000, -2000000000, 2000000000, 2000000000);
  PointSet diagonal;
  for (int i = 0; i < 480; ++i) diagonal.insert({i, i});
  EXPECT_EQ(Painted(), diagonal);
}

TEST_F(Graphics, PixelsOutsideTheScreenAreIgnoredAndReadAsZero) {
  const Point outside[] = {{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-5000, 99999}};
  for (const Point& p : outside) {
    // Both coordinates need their own check. With rows of 640 pixels, an unchecked (640, 0) would
    // have the offset of (0, 1) and paint there.
    PutPixel(p.first, p.second, 7);
    EXPECT_EQ(GetPixel(p.first, p.second), 0);
  }
  EXPECT_TRUE(Painted().empty());
  // The last pixel of the screen and, below, the first: the bounds must not shut out the edges
  // themselves.
  PutPixel(639, 479, 200);
  PutPixel(0, 0, 1);
  EXPECT_EQ(GetPixel(639, 479), 200);
  EXPECT_EQ(GetPixel(0, 0), 1);
  EXPECT_EQ(Painted(), (PointSet{{0, 0}, {639, 479}}));
}

// The font's full block and horizontal line give exact expectations.
const std::string kBlocks = "\xDB\xDB\xDB";
// This is code 196, whose glyph has all eight pixels of row 4 set and no others, as the font test
// below checks.
const std::string kHorizontalLine = "\xC4";

// A glyph is eight bytes, one for each row, with a bit for each pixel. Codes 219 and 196 are the
// block and the line that the drawing tests build their expected rectangles on, so if this test
// fails, theirs mean little.
TEST(Font, GlyphsOfTheCharacterSet) {
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(kFont8x8[219][row], 0xFF);
    EXPECT_EQ(kFont8x8[196][row], row == 4 ? 0xFF : 0x00);
    EXPECT_EQ(kFont8x8[0][row] | kFont8x8[32][row] | kFont8x8[255][row], 0);
  }
  // Every other code has a glyph: a code the console font could not give is
  // left blank by the generator.
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    int bits = 0;
    // The rows are joined with OR, so the result is 0 only if no pixel of the glyph is set.
    for (int row = 0; row < 8; ++row) bits |= kFont8x8[code][row];
    EXPECT_NE(bits, 0) << "code " << code;
  }
}

// The three blocks are 24 x 8 pixels times the size. At size 2 that is 48 x 16: centring moves the
// text left by 24 to 76 and up by 8 to 42, and right justification moves it left by 48 to 52.
TEST_F(Graphics, TextIsPlacedByItsJustificationAtEverySize) {
  struct Case {
    uint8_t horiz, vert, size;
    int left, top;  // of the text drawn at (100, 50)
  };
  // clang-format off
  const Case cases[] = {
      {kLeftText,   kTopText,    1, 100, 50}, {kLeftText,   kCenterText, 1, 100, 46},
      {kCenterText, kTopText,    1,  88, 50}, {kCenterText, kCenterText, 1,  88, 46},
      {kRightText,  kTopText,    1,  76, 50}, {kRightText,  kCenterText, 1,  76, 46},
      {kLeftText,   kTopText,    2, 100, 50}, {kLeftText,   kCenterText, 2, 100, 42},
      {kCenterText, kTopText,    2,  76, 50}, {kCenterText, kCenterText, 2,  76, 42},
      {kRightText,  kTopText,    2,  52, 50}, {kRightText,  kCenterText, 2,  52, 42},
      {kLeftText,   kTopText,    3, 100, 50}, {kLeftText,   kCenterText, 3, 100, 38},
      {kCenterText, kTopText,    3,  64, 50}, {kCenterText, kCenterText, 3,  64, 38},
      {kRightText,  kTopText,    3,  28, 50}, {kRightText,  kCenterText, 3,  28, 38},
  };
  // clang-format on
  for (const Case& c : cases) {
    ClearDevice();
    SetTextStyle(kDefaultFont, kHorizDir, c.size);
    SetTextJustify(c.horiz, c.vert);
    SetColor(14);
    OutTextXY(100, 50, kBlocks);
    // Rect includes both of its corners, hence the - 1 on the right and bottom edges below.
    const int width = 3 * 8 * c.size, height = 8 * c.size;
    EXPECT_EQ(Painted(), Rect(c.left, c.top, c.left + width - 1, c.top + height - 1))
        << "justify " << int(c.horiz) << "/" << int(c.vert) << " size " << int(c.size);
    EXPECT_EQ(GetPixel(c.left, c.top), 14);
  }
}

// At size 3 the line's row 4 starts 12 pixels down and is 3 high, so it covers y 22 to 24, and its
// 8 pixels cover x 10 to 33.
TEST_F(Graphics, EachFontPixelBecomesASizeBySizeBlock) {
  SetColor(10);
  for (uint8_t size = 1; size <= 3; ++size) {
    ClearDevice();
    SetTextStyle(kDefaultFont, kHorizDir, size);
    OutTextXY(10, 10, kHorizontalLine);
    // Row 4 of the glyph is its only row.
    EXPECT_EQ(Painted(), Rect(10, 10 + 4 * size, 10 + 8 * size - 1, 10 + 5 * size - 1))
        << "size " << int(size);
  }
}

TEST_F(Graphics, TextSetsOnlyGlyphPixelsAndIsClipped) {
  SetFillStyle(kSolidFill, 5);
  // The coloured ground shows that the unset pixels of a glyph leave what is under them, where a
  // black screen could not tell this from painting 0.
  Bar(0, 0, 40, 20);
  SetColor(9);
  OutTextXY(8, 4, "A");
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      // The highest bit is the leftmost pixel: column 0 tests 0x80 and column 7 tests 0x01.
      const bool set = kFont8x8['A'][row] & (0x80 >> col);
      EXPECT_EQ(GetPixel(8 + col, 4 + row), set ? 9 : 5) << col << "," << row;
    }
  ClearDevice();
  // The block hangs over the top left corner by 4 pixels each way, so only its lower right quarter
  // shows. The next one hangs over the opposite corner and shows its upper left quarter.
  OutTextXY(-4, -4, "\xDB");
  OutTextXY(636, 476, "\xDB");
  PointSet expected = Rect(0, 0, 3, 3);
  expected.merge(Rect(636, 476, 639, 479));
  EXPECT_EQ(Painted(), expected);
}

// Text may be placed anywhere an int reaches: justification and glyph
// offsets are worked out without overflow, and only what falls on the
// screen is drawn.
TEST_F(Graphics, TextAtExtremeCoordinates) {
  // Two characters at size 3 are 48 pixels wide, so right-justified text at kMin would start below
  // the range of int, and left-justified text at kMax would run past its top. In the one case that
  // draws, 16 pixels of text end before x = 4: they start at -12, and columns 0 to 3 are seen.
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int x, y;
    uint8_t horiz, vert, size;
    PointSet painted;
  };
  // clang-format off
  const Case cases[] = {
    {kMax,     kMax,     kLeftText,   kTopText,    3, {}},
    {kMin,     kMin,     kRightText,  kCenterText, 3, {}},
    {kMax,     10,       kCenterText, kTopText,    2, {}},
    {kMin + 5, 10,       kRightText,  kTopText,    1, {}},
    {10,       kMax,     kLeftText,   kCenterText, 3, {}},
    {10,       kMin,     kLeftText,   kCenterText, 3, {}},
    {4,        4,        kRightText,  kTopText,    1, Rect(0, 4, 3, 11)},
    {636,      kMin + 1, kLeftText,   kTopText,    1, {}},
  };
  // clang-format on
  SetColor(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ClearDevice();
    SetTextStyle(kDefaultFont, kHorizDir, c.size);
    SetTextJustify(c.horiz, c.vert);
    OutTextXY(c.x, c.y, "\xDB\xDB");
    EXPECT_EQ(Painted(), c.painted);
  }
  SetTextJustify(kLeftText, kTopText);
}

// The width is the number of characters times 8 times the size, as in 255 * 8 * 3 = 6120, and is
// not cut to the screen. Empty text has no width but keeps the height of a line.
TEST_F(Graphics, TextWidthAndHeightFollowTheCharacterSize) {
  struct Case {
    std::string text;
    uint8_t size;
    int width, height;
  };
  const Case cases[] = {
      {"", 1, 0, 8},
      {"A", 1, 8, 8},
      {"Hello", 2, 80, 16},
      {"abc", 3, 72, 24},
      {std::string(255, 'x'), 3, 6120, 24},
  };
  for (const Case& c : cases) {
    SetTextStyle(kDefaultFont, kHorizDir, c.size);
    EXPECT_EQ(TextWidth(c.text), c.width) << c.text.size() << " characters, size " << int(c.size);
    EXPECT_EQ(TextHeight(c.text), c.height);
  }
}

// An image takes 4 header bytes and one byte per pixel: 10 x 5 pixels make 54. The total must fit
// in 16 bits, so 65531 pixels are the most. In the last case each side is 2^32 pixels long, which
// wraps to 0 in 32 bits, and the product wraps to 0 even in 64 bits; the limit has to hold there
// too.
TEST_F(Graphics, ImageSizeIsZeroFromOneFullBlockOn) {
  struct Case {
    int left, top, right, bottom;
    uint32_t bytes;
  };
  // clang-format off
  const Case cases[] = {
      {  0,   0,    0,   0,     5},
      {  0,   0,    9,   4,    54},
      {  9,   4,    0,   0,    54},     // corners swapped
      {-10, -10,   -1,  -1,   104},     // off the screen: the size is the same
      {  0,   0, 3448,  18, 65535},     // 3449 x 19 = 65531 pixels: the largest image
      {  0,   0,  253, 257,     0},     // 254 x 258 = 65532 pixels: one byte too many
      {  0,   0,  255, 255,     0},
      {  0,   0, 65535,  0,     0},
      {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ImageSize(c.left, c.top, c.right, c.bottom), c.bytes)
        << c.left << "," << c.top << "-" << c.right << "," << c.bottom;
    // A size of 0 is the failure value and comes with an error code. Reading the code here also
    // clears it, so that it cannot reach the next case.
    EXPECT_EQ(GraphResult(), c.bytes == 0 ? kGrError : kGrOk);
  }
}

// Puts colour 1 + (x + 3y) % 250 at every pixel of the rectangle.
void DrawPattern(int left, int top, int right, int bottom) {
  // The colours run from 1 to 250 and are never 0, so a pattern pixel can be told from the 0 read
  // off the screen. The factor 3 makes neighbouring rows differ, which shows up a copy that is off
  // by a row.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) PutPixel(x, y, 1 + (x + 3 * y) % 250);
}

TEST_F(Graphics, GetImageWritesTheHeaderWordsAndTheRows) {
  DrawPattern(0, 0, 639, 479);
  std::vector<uint8_t> image(ImageSize(20, 10, 24, 12));
  ASSERT_EQ(image.size(), 4u + 5 * 3);
  GetImage(24, 12, 20, 10, image);  // corners in any order
  const std::vector<uint8_t> header(image.begin(), image.begin() + 4);
  // The header holds the width and the height, each less one, as 16-bit words with the low byte
  // first: 5 x 3 pixels give 4, 0, 2, 0.
  EXPECT_EQ(header, (std::vector<uint8_t>{4, 0, 2, 0}));
  // The rows follow the header from byte 4 on, top row first, with no padding between them.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image[4 + y * 5 + x], GetPixel(20 + x, 10 + y));

  // Widths and heights past 255 use the high bytes.
  std::vector<uint8_t> wide(ImageSize(0, 0, 299, 1));
  GetImage(0, 0, 299, 1, wide);
  // A width of 300 is stored as 299, which is 256 + 43: the low byte is 43 and the high byte 1.
  EXPECT_EQ(std::vector<uint8_t>(wide.begin(), wide.begin() + 4),
            (std::vector<uint8_t>{299 & 0xFF, 1, 1, 0}));
  // The last byte belongs to the lower right pixel, so this fails if the row length is cut to its
  // low byte.
  EXPECT_EQ(wide.back(), GetPixel(299, 1));
  std::vector<uint8_t> tall(ImageSize(0, 0, 1, 299));
  GetImage(0, 0, 1, 299, tall);
  EXPECT_EQ(std::vector<uint8_t>(tall.begin(), tall.begin() + 4),
            (std::vector<uint8_t>{1, 0, 299 & 0xFF, 1}));
  EXPECT_EQ(tall.back(), GetPixel(1, 299));
}

TEST_F(Graphics, GetImageReadsZeroOffTheScreenAndNeedsRoomForTheImage) {
  DrawPattern(0, 0, 639, 479);
  std::vector<uint8_t> image(ImageSize(-1, -1, 0, 0));
  GetImage(-1, -1, 0, 0, image);
  // Of the 2 x 2 pixels only the last lies on the screen. The pattern has colour 1 there, so it
  // differs from the three zeros before it.
  EXPECT_EQ(image, (std::vector<uint8_t>{1, 0, 1, 0, 0, 0, 0, GetPixel(0, 0)}));

  // The image needs 8 bytes and this buffer has 7. It must stay wholly untouched: not even the
  // header is written, although that would fit.
  std::vector<uint8_t> small(7, 0xEE);
  GetImage(-1, -1, 0, 0, small);
  EXPECT_EQ(small, std::vector<uint8_t>(7, 0xEE));
}

TEST_F(Graphics, PutImageCopiesEveryPixelAndClipsWithoutWrapping) {
  // A 4 x 3 image whose rows hold 0 (black is copied too) and distinct colours.
  const std::vector<uint8_t> image = {3, 0,  2,  0,  //
                                      0, 11, 12, 13, 21, 0, 23, 24, 31, 32, 33, 0};
  auto pixelOf = [&](int x, int y) { return image[4 + y * 4 + x]; };
  struct Case {
    int left, top;
  };
  // At (637, 478) three columns and two rows are left, and at (-3, 477) only the last column. The
  // last two places are just off the left and right edges. Without clipping, columns past the
  // right edge would turn up at the left of the next row.
  const Case cases[] = {{100, 100}, {-2, -1}, {637, 478}, {-3, 477}, {638, -2}, {-4, 0}, {640, 5}};
  for (const Case& c : cases) {
    SetFillStyle(kSolidFill, 99);
    // No pixel of the image has colour 99, so a copied 0 and a pixel that was not copied look
    // different.
    Bar(0, 0, 639, 479);
    PutImage(c.left, c.top, image);
    const ScreenView view = GetScreenView();
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) {
        const int ix = x - c.left, iy = y - c.top;
        const bool inside = ix >= 0 && ix < 4 && iy >= 0 && iy < 3;
        // The assertion ends the test at the first wrong pixel, where an expectation could report
        // up to 307,200 of them.
        ASSERT_EQ(GetPixel(x, y), inside ? pixelOf(ix, iy) : 99)
            << "image at " << c.left << "," << c.top << ", pixel " << x << "," << y;
      }
  }
}

TEST_F(Graphics, ImageRoundTripRestoresTheScreen) {
  DrawPattern(0, 0, 639, 479);
  // The rectangle is 101 x 61 pixels, but only 40 x 40 of it are on the screen. The rest is stored
  // as 0 and must be dropped again when the image is put back.
  std::vector<uint8_t> saved(ImageSize(600, 440, 700, 500));
  ASSERT_NE(saved.size(), 0u);
  GetImage(600, 440, 700, 500, saved);
  // The bytes are copied here because the Bar below overwrites the screen they come from.
  std::vector<uint8_t> before(GetScreenView().pixels, GetScreenView().pixels + 640 * 480);
  SetFillStyle(kSolidFill, 0);
  Bar(600, 440, 700, 500);
  PutImage(600, 440, saved);
  EXPECT_EQ(std::vector<uint8_t>(GetScreenView().pixels, GetScreenView().pixels + 640 * 480),
            before);
}

TEST_F(Graphics, ShortImagesAreIgnored) {
  // The header claims 4 x 3 pixels, which takes 16 bytes, but only 7 are there. Drawing the three
  // that exist would still be wrong: nothing may be painted.
  const std::vector<uint8_t> truncated = {3, 0, 2, 0, 1, 2, 3};
  PutImage(0, 0, truncated);
  // Two bytes do not even make a header, so the height must not be read from them.
  PutImage(0, 0, std::vector<uint8_t>{1, 0});
  EXPECT_TRUE(Painted().empty());
}

TEST_F(Graphics, SetGraphModeSwitchesClearsAndResetsThePaletteAndState) {
  struct Case {
    int16_t mode;
    int maxX, maxY;
  };
  // The last case sets the mode that is already on: that too must clear the screen and reset the
  // state.
  const Case cases[] = {{kMode800x600, 799, 599},
                        {kMode1024x768, 1023, 767},
                        {kMode640x480, 639, 479},
                        {kMode640x480, 639, 479}};
  for (const Case& c : cases) {
    SetFillStyle(kSolidFill, 8);
    // The bar is larger than the largest mode, so the whole old screen is coloured and any pixel
    // that survives the switch is found.
    Bar(0, 0, 2000, 2000);
    // Palette, drawing colour and justification are all moved off their defaults first; otherwise
    // the checks after the switch would pass without a reset.
    DacSetEntry(7, 1, 2, 3);
    DacSetEntry(200, 4, 5, 6);
    SetColor(3);
    SetTextJustify(kRightText, kCenterText);
    ASSERT_TRUE(SetGraphMode(c.mode));
    EXPECT_EQ(GetGraphMode(), c.mode);
    EXPECT_EQ(GetMaxX(), c.maxX);
    EXPECT_EQ(GetMaxY(), c.maxY);
    const ScreenView view = GetScreenView();
    EXPECT_EQ(view.width, c.maxX + 1);
    EXPECT_EQ(view.height, c.maxY + 1);
    EXPECT_TRUE(Painted().empty());
    PaletteBytes palette;
    DacReadAll(palette);
    EXPECT_EQ(palette, DefaultVgaPalette());
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(GetTextSettings().horiz, kLeftText);
    EXPECT_EQ(GetTextSettings().vert, kTopText);
    // Drawing reaches the new corner and no further.
    SetFillStyle(kSolidFill, 1);
    // Only one pixel of this bar is on the screen, which proves that clipping follows the new size
    // and not that of the mode before.
    Bar(c.maxX, c.maxY, c.maxX + 5, c.maxY + 5);
    EXPECT_EQ(Painted(), Rect(c.maxX, c.maxY, c.maxX, c.maxY));
  }
}

TEST_F(Graphics, InvalidModesFailWithAResultCodeAndChangeNothing) {
  // This pixel is the witness that a refused mode does not clear the screen, as an accepted one
  // does.
  PutPixel(5, 5, 9);
  for (int16_t mode : {int16_t{0}, int16_t{1}, int16_t{5}, int16_t{-1}}) {
    EXPECT_FALSE(SetGraphMode(mode));
    // The code waits until it is read, and the first read takes it away, so a caller that needs it
    // twice must keep it.
    EXPECT_EQ(GraphResult(), kGrInvalidMode);
    EXPECT_EQ(GraphResult(), kGrOk);  // reading the result clears it
  }
  EXPECT_EQ(GetGraphMode(), kMode640x480);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetPixel(5, 5), 9);
  EXPECT_FALSE(GraphErrorMsg(kGrInvalidMode).empty());
}

TEST(GraphicsStart, TextWrittenBeforeGraphicsIsPrintedFirst) {
  HeadlessReset();
  ConsoleTakeText();
  std::string printed;
  ConsoleSetCapture(&printed);
  ConsoleWrite("before the screen");
  ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
  // The capture points to a local string, so it is taken off before that string goes out of scope.
  ConsoleSetCapture(nullptr);
  CloseGraph();
  // The text was written without a line end; starting graphics finishes the line as well as
  // printing it.
  EXPECT_EQ(printed, "before the screen\n");
}

TEST(GraphicsStart, InvalidModeOrNoScreen) {
  HeadlessReset();
  // A failed start hands its code back directly and leaves graphics off, which the calls below
  // depend on.
  EXPECT_EQ(InitGraph(7), kGrInvalidMode);
  EXPECT_FALSE(GraphicsActive());
  // The mode itself is valid. The call fails because no screen is open, and the code says so,
  // which sets it apart from a bad mode.
  EXPECT_FALSE(SetGraphMode(kMode800x600));
  EXPECT_EQ(GraphResult(), kGrNoInitGraph);
  EXPECT_NE(GraphErrorMsg(kGrNoInitGraph), GraphErrorMsg(kGrInvalidMode));

  // Starting twice switches the mode of the one screen.
  ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
  // The pixel must be gone after the second start, which clears the screen just as a switch of
  // mode does.
  PutPixel(1, 1, 4);
  EXPECT_EQ(InitGraph(kMode800x600), kGrOk);
  EXPECT_EQ(GetMaxX(), 799);
  EXPECT_EQ(GetPixel(1, 1), 0);
  CloseGraph();
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(Graphics, SettingsAreReadAndPutBackAsAWhole) {
  SetColor(44);
  SetFillStyle(kSolidFill, 2);
  SetTextStyle(kDefaultFont, kHorizDir, 3);
  SetTextJustify(kRightText, kCenterText);
  const uint8_t color = GetColor();
  const FillSettings fill = GetFillSettings();
  const TextSettings text = GetTextSettings();
  EXPECT_EQ(color, 44);
  EXPECT_EQ(fill.pattern, kSolidFill);
  EXPECT_EQ(fill.color, 2);
  EXPECT_EQ(text.charSize, 3);
  EXPECT_EQ(text.horiz, kRightText);
  EXPECT_EQ(text.vert, kCenterText);

  // Every setting read above gets another value here except the font and direction, so the checks
  // below pass only if the values are really put back.
  SetColor(1);
  SetFillStyle(kEmptyFill, 7);
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  SetTextJustify(kCenterText, kTopText);
  SetColor(color);
  SetFillStyle(fill.pattern, fill.color);
  // One call restores size and justification together, where the setters above need two.
  SetTextSettings(text);
  EXPECT_EQ(GetColor(), 44);
  EXPECT_EQ(GetFillSettings().pattern, kSolidFill);
  EXPECT_EQ(GetFillSettings().color, 2);
  const TextSettings back = GetTextSettings();
  EXPECT_EQ(back.charSize, 3);
  EXPECT_EQ(back.horiz, kRightText);
  EXPECT_EQ(back.vert, kCenterText);

  // The text really is drawn with the settings put back: right of (100, 50),
  // vertically centred, size 3.
  ClearDevice();
  // The block is 24 x 24 at size 3: it ends just left of x = 100, so it covers 76 to 99, and it
  // starts 12 above y = 50, so it covers 38 to 61.
  OutTextXY(100, 50, "\xDB");
  EXPECT_EQ(Painted(), Rect(76, 38, 99, 61));
}

TEST_F(Graphics, UnknownJustificationsLeaveTheSettings) {
  SetTextJustify(kCenterText, kCenterText);
  // One unknown value refuses the whole call. The valid half must not be taken either: here the
  // vertical setting would go to the top, and in the next call the horizontal one to the left.
  SetTextJustify(3, kTopText);
  SetTextJustify(kLeftText, 7);
  EXPECT_EQ(GraphResult(), kGrError);
  EXPECT_EQ(GetTextSettings().horiz, kCenterText);
  EXPECT_EQ(GetTextSettings().vert, kCenterText);
}

}  // namespace
