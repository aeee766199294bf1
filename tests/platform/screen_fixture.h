// A headless screen in 640x480 around each test, and helpers that read back
// what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/graphics.h"
#include "platform/headless.h"

using Point = std::pair<int, int>;  // x, y
using PointSet = std::set<Point>;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ASSERT_EQ(InitGraph(kMode640x480), kGrOk);
    GraphResult();
  }
  void TearDown() override {
    CloseGraph();
    HeadlessReset();
  }
};

// Every pixel of the screen that is not colour 0.
inline PointSet Painted() {
  PointSet points;
  const ScreenView view = GetScreenView();
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x)
      if (view.pixels[y * view.width + x] != 0) points.insert({x, y});
  return points;
}

// The pixels of the rectangle (left, top)-(right, bottom), both corners included.
inline PointSet Rect(int left, int top, int right, int bottom) {
  PointSet points;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) points.insert({x, y});
  return points;
}
