// Where the screen goes in the window: scaled by the largest whole factor that
// fits and centred, so that every screen pixel is a uniform block.
#pragma once

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Largest whole factor (at least 1) by which a width x height screen fits into
// an area of areaWidth x areaHeight.
int WholeScaleFitting(int width, int height, int areaWidth, int areaHeight);

// The window size for a width x height screen in an area of areaWidth x
// areaHeight (the desktop's usable area less the window's frame): the
// largest whole multiple that fits, or, when not even the screen itself fits
// (a 1024x768 mode on an 800x600 desktop), the largest size of its shape that
// does, so that all of the window is on the desktop. The screen's own size
// when the area is not known.
ScreenRect WindowSizeFitting(int width, int height, int areaWidth, int areaHeight);

// The rectangle of the output (in drawable pixels) the screen is drawn into:
// the largest whole multiple that fits, centred; only an output smaller than
// the screen gets a fractional scale that keeps the aspect ratio.
ScreenRect ScreenPlacement(int width, int height, int outputWidth, int outputHeight);
