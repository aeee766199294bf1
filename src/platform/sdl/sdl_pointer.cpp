/*
 * Turns SDL mouse, wheel and drop events into the program's pointer events, with positions in
 * screen pixels. PlaceByWindowPress rewrites an event's position and click count in place, so it
 * has to run before MapSdlPointerEvent, which reads those fields and sends positions through
 * WindowPointToScreen. The click history belongs to the caller and must last from one press to the
 * next.
 */
#include "platform/sdl/sdl_pointer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/sdl_geometry.h"

bool WindowPointToScreen(const SdlWindowSizes& sizes, int wx, int wy, int& x, int& y) {
  if (sizes.windowWidth <= 0 || sizes.windowHeight <= 0) return false;
  // Window coordinates to drawable pixels (HiDPI: two or more per point).
  const long long px = static_cast<long long>(wx) * sizes.pixelWidth / sizes.windowWidth;
  const long long py = static_cast<long long>(wy) * sizes.pixelHeight / sizes.windowHeight;
  const ScreenRect r =
      ScreenPlacement(sizes.screenWidth, sizes.screenHeight, sizes.pixelWidth, sizes.pixelHeight);
  if (r.width <= 0 || r.height <= 0) return false;
  // The far edges are exclusive, which keeps the results below the screen's width and height.
  if (px < r.x || py < r.y || px >= r.x + r.width || py >= r.y + r.height) return false;
  // With r.x 20, r.width 960 and a 320-pixel screen, px 25 gives 5 * 320 / 960 = 1, and the last
  // column, px 979, gives 319.
  x = static_cast<int>((px - r.x) * sizes.screenWidth / r.width);
  y = static_cast<int>((py - r.y) * sizes.screenHeight / r.height);
  return true;
}

bool MapSdlPointerEvent(const SDL_Event& event, const SdlWindowSizes& sizes, int mouseX, int mouseY,
                        PointerEvent& out) {
  // A false return can still leave a kind set here, as for a click on the border, so callers must
  // go by the result.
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
      // A wheel step counts even off the screen; -1, -1 then marks that it has no place.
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

DoubleClickRule SdlDoubleClickRule() {
  DoubleClickRule rule;
  // An unset or empty hint keeps the default. The clamp stops a negative time from turning into a
  // huge unsigned one.
  if (const char* time = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME); time && *time)
    rule.withinMs = static_cast<uint32_t>(std::max(0, std::atoi(time)));
  if (const char* radius = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS); radius && *radius)
    rule.radius = std::atoi(radius);
  return rule;
}

bool PlaceByWindowPress(SDL_Event& event, const WindowButtonPress& press, ClickStates& clicks,
                        const DoubleClickRule& rule, int& mouseX, int& mouseY) {
  if (event.type == SDL_MOUSEWHEEL) {
    if (!press.wheel) return false;
    mouseX = press.x;
    mouseY = press.y;
    return true;
  }
  if (event.type != SDL_MOUSEBUTTONDOWN || press.wheel || event.button.which == SDL_TOUCH_MOUSEID ||
      event.button.button != press.button || press.button <= 0 ||
      static_cast<size_t>(press.button) >= clicks.size())
    return false;
  // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
  ClickState& state = clicks[static_cast<size_t>(press.button)];
  // The system's clock wraps after 49 days: the difference still counts.
  if (state.count == 0 || press.timeMs - state.lastMs > rule.withinMs ||
      std::abs(press.x - state.lastX) > rule.radius || std::abs(press.y - state.lastY) > rule.radius)
    state.count = 0;
  // Stored even when the count restarts, so each press is measured against the one before it, not
  // the first of a series.
  state.lastMs = press.timeMs;
  state.lastX = press.x;
  state.lastY = press.y;
  // Capped because the event's click field is 8 bits wide; wrapping to 0 would turn a fast series
  // back into single clicks.
  if (state.count < 255) ++state.count;
  event.button.x = press.x;
  event.button.y = press.y;
  event.button.clicks = static_cast<Uint8>(state.count);
  return true;
}
