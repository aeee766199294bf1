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

// Presses as the window system reported them place SDL's events and count
// the clicks by SDL's rule (same button, 500 ms, 32 pixels), whatever place
// SDL gave the event.
TEST(SdlPointerMapping, PressesPlaceEventsAndCountClicks) {
  const DoubleClickRule rule;
  ClickStates clicks;
  // clang-format off
  const struct { int button; bool wheel; int x, y; uint32_t ms; int clicks; } presses[] = {
      {SDL_BUTTON_LEFT,  false, 100, 100, 1000, 1},
      {SDL_BUTTON_LEFT,  false, 132,  68, 1500, 2},  // 32 pixels and 500 ms away: still one
      {SDL_BUTTON_LEFT,  false, 132,  68, 1700, 3},
      {SDL_BUTTON_RIGHT, false, 132,  68, 1750, 1},  // each button counts its own
      {SDL_BUTTON_LEFT,  false, 165,  68, 1800, 1},  // 33 pixels away
      {SDL_BUTTON_LEFT,  false, 165,  68, 2301, 1},  // 501 ms later
      {SDL_BUTTON_LEFT,  false, 10,   10, 0xFFFFFF00u, 1},
      {SDL_BUTTON_LEFT,  false, 10,   10, 0x00000010u, 2},  // across the clock's wrap
  };
  // clang-format on
  for (const auto& p : presses) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = static_cast<Uint8>(p.button);
    event.button.clicks = 9;
    event.button.x = event.button.y = 7;  // SDL's stale place
    int mouseX = -1, mouseY = -1;
    ASSERT_TRUE(PlaceByWindowPress(event, {p.button, p.wheel, p.x, p.y, p.ms}, clicks, rule,
                                   mouseX, mouseY))
        << p.ms;
    EXPECT_EQ(event.button.x, p.x);
    EXPECT_EQ(event.button.y, p.y);
    EXPECT_EQ(event.button.clicks, p.clicks) << p.ms;
  }

  // A wheel step gets the place of its press; a press that is not the
  // event's (another button, a wheel for a button, a touch) changes nothing.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  int mouseX = -1, mouseY = -1;
  EXPECT_TRUE(PlaceByWindowPress(wheel, {0, true, 40, 50, 0}, clicks, rule, mouseX, mouseY));
  EXPECT_EQ(mouseX, 40);
  EXPECT_EQ(mouseY, 50);
  EXPECT_FALSE(PlaceByWindowPress(wheel, {SDL_BUTTON_LEFT, false, 1, 1, 0}, clicks, rule, mouseX,
                                  mouseY));
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  button.button.x = 7;
  EXPECT_FALSE(PlaceByWindowPress(button, {SDL_BUTTON_RIGHT, false, 1, 1, 0}, clicks, rule, mouseX,
                                  mouseY));
  EXPECT_FALSE(PlaceByWindowPress(button, {0, true, 1, 1, 0}, clicks, rule, mouseX, mouseY));
  button.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(PlaceByWindowPress(button, {SDL_BUTTON_LEFT, false, 1, 1, 0}, clicks, rule, mouseX,
                                  mouseY));
  EXPECT_EQ(button.button.x, 7);
  EXPECT_EQ(mouseX, 40);
}

}  // namespace
