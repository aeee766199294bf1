#include "platform/sdl/sdl_pointer.h"

#include "platform/sdl/sdl_geometry.h"

bool WindowPointToScreen(const SdlWindowSizes& sizes, int wx, int wy, int& x, int& y) {
  if (sizes.windowWidth <= 0 || sizes.windowHeight <= 0) return false;
  // Window coordinates to drawable pixels (HiDPI: two or more per point).
  const long long px = static_cast<long long>(wx) * sizes.pixelWidth / sizes.windowWidth;
  const long long py = static_cast<long long>(wy) * sizes.pixelHeight / sizes.windowHeight;
  const ScreenRect r =
      ScreenPlacement(sizes.screenWidth, sizes.screenHeight, sizes.pixelWidth, sizes.pixelHeight);
  if (r.width <= 0 || r.height <= 0) return false;
  if (px < r.x || py < r.y || px >= r.x + r.width || py >= r.y + r.height) return false;
  x = static_cast<int>((px - r.x) * sizes.screenWidth / r.width);
  y = static_cast<int>((py - r.y) * sizes.screenHeight / r.height);
  return true;
}

bool MapSdlPointerEvent(const SDL_Event& event, const SdlWindowSizes& sizes, int mouseX, int mouseY,
                        PointerEvent& out) {
  out = PointerEvent{};
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens send mouse events as well as their own; those are left out.
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      if (event.button.button == SDL_BUTTON_LEFT)
        out.kind = event.button.clicks >= 2 ? PointerKind::DoubleClick : PointerKind::Click;
      else if (event.button.button == SDL_BUTTON_RIGHT)
        out.kind = PointerKind::RightClick;
      else
        return false;
      return WindowPointToScreen(sizes, event.button.x, event.button.y, out.x, out.y);
    case SDL_MOUSEWHEEL: {
      int steps = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) return false;
      out.kind = steps > 0 ? PointerKind::WheelUp : PointerKind::WheelDown;
      if (!WindowPointToScreen(sizes, mouseX, mouseY, out.x, out.y)) out.x = out.y = -1;
      return true;
    }
    case SDL_DROPFILE:
      if (!event.drop.file || !*event.drop.file) return false;
      out.kind = PointerKind::Drop;
      out.path = event.drop.file;
      return true;
    default:
      return false;
  }
}
