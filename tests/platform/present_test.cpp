// When the headless screen presents: the first frame waits for something drawn
// or for a wait, and key checks made while a picture is drawn show nothing.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/palette.h"
#include "screen_fixture.h"

namespace {

class Presenting : public ScreenTest {};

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

}  // namespace
