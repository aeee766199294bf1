// Window mouse and drop events to the program's pointer events, in screen
// coordinates through the window's scale, letterbox and HiDPI factor.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_pointer.h"

namespace {

TEST(SdlPointerMapping, WindowPointsToScreenPixels) {
  // clang-format off
  const struct { SdlWindowSizes sizes; int wx, wy; bool inside; int x, y; } cases[] = {
      // 640x480 at x2 in a 1280x960 window.
      {{1280, 960, 1280, 960, 640, 480},    0,   0, true,    0,   0},
      {{1280, 960, 1280, 960, 640, 480}, 1279, 959, true,  639, 479},
      {{1280, 960, 1280, 960, 640, 480},  101, 203, true,   50, 101},
      // A wider window: x2 centred, black bars of 100 at each side.
      {{1480, 960, 1480, 960, 640, 480},   99, 100, false,   0,   0},
      {{1480, 960, 1480, 960, 640, 480},  100, 100, true,    0,  50},
      {{1480, 960, 1480, 960, 640, 480}, 1380, 100, false,   0,   0},
      // HiDPI: 1280x960 drawable pixels behind a 640x480 window, so x2.
      {{640, 480, 1280, 960, 640, 480},   320, 240, true,  320, 240},
      // 800x600 shrunk into 400x300: half a screen pixel per window pixel.
      {{400, 300, 400, 300, 800, 600},    200, 150, true,  400, 300},
      {{1280, 960, 1280, 960, 640, 480},   -1,   5, false,   0,   0},
  };
  // clang-format on
  for (const auto& c : cases) {
    int x = -7, y = -7;
    EXPECT_EQ(WindowPointToScreen(c.sizes, c.wx, c.wy, x, y), c.inside) << c.wx << "," << c.wy;
    if (c.inside) {
      EXPECT_EQ(x, c.x) << c.wx;
      EXPECT_EQ(y, c.y) << c.wy;
    }
  }
}

TEST(SdlPointerMapping, ButtonsWheelAndDrops) {
  const SdlWindowSizes sizes{1280, 960, 1280, 960, 640, 480};
  SDL_Event event{};
  PointerEvent out;
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.clicks = 1;
  event.button.x = 200;
  event.button.y = 100;
  ASSERT_TRUE(MapSdlPointerEvent(event, sizes, 0, 0, out));
  EXPECT_EQ(out.kind, PointerKind::Click);
  EXPECT_EQ(out.x, 100);
  EXPECT_EQ(out.y, 50);
  event.button.clicks = 2;
  ASSERT_TRUE(MapSdlPointerEvent(event, sizes, 0, 0, out));
  EXPECT_EQ(out.kind, PointerKind::DoubleClick);
  event.button.button = SDL_BUTTON_RIGHT;
  ASSERT_TRUE(MapSdlPointerEvent(event, sizes, 0, 0, out));
  EXPECT_EQ(out.kind, PointerKind::RightClick);
  event.button.button = SDL_BUTTON_MIDDLE;
  EXPECT_FALSE(MapSdlPointerEvent(event, sizes, 0, 0, out));
  event.button.button = SDL_BUTTON_LEFT;
  event.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(MapSdlPointerEvent(event, sizes, 0, 0, out));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  ASSERT_TRUE(MapSdlPointerEvent(wheel, sizes, 640, 480, out));
  EXPECT_EQ(out.kind, PointerKind::WheelUp);
  EXPECT_EQ(out.x, 320);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  ASSERT_TRUE(MapSdlPointerEvent(wheel, sizes, -5, -5, out));
  EXPECT_EQ(out.kind, PointerKind::WheelDown);
  EXPECT_EQ(out.x, -1);  // the pointer outside: the wheel still counts
  wheel.wheel.y = 0;
  EXPECT_FALSE(MapSdlPointerEvent(wheel, sizes, 0, 0, out));

  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  char path[] = "/home/ann/zx/\xC3\x84rger.scr";
  drop.drop.file = path;
  ASSERT_TRUE(MapSdlPointerEvent(drop, sizes, 0, 0, out));
  EXPECT_EQ(out.kind, PointerKind::Drop);
  EXPECT_EQ(out.path, path);
}

}  // namespace
