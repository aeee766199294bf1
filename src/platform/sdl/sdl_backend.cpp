// The SDL2 window: shows the indexed framebuffer through the palette, scaled by
// whole factors, and turns window events into key codes and close requests.
// Everything here runs on the main thread except BackendWake and the dirty
// marks, which the tick thread may call.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_signals.h"

namespace {

constexpr char kWindowTitle[] = "Velonyx";
// At most about 60 presentations a second.
constexpr uint64_t kMinPresentIntervalMs = 16;

struct SdlState {
  std::atomic<bool> open{false};
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0;  // the mode's resolution, the texture's size
  int height = 0;
  uint32_t wakeEvent = 0;
  std::atomic<bool> wakePending{false};
  std::atomic<bool> screenDirty{false};
  std::atomic<bool> paletteDirty{false};
  bool frameStale = false;  // the window needs drawing again (exposed, resized)
  bool hidden = false;
  uint64_t lastPresentMs = 0;
  bool presentedOnce = false;
  int presents = 0;
  std::array<uint32_t, kPaletteEntries> colours{};  // the palette as ARGB
  // The window size to go back to when leaving fullscreen, and whether a mode
  // change while in fullscreen made that size wrong.
  int windowedWidth = 0;
  int windowedHeight = 0;
  bool refitAfterFullscreen = false;
  SdlKeyMapState keys;
};

SdlState& Sdl() {
  static SdlState state;
  return state;
}

bool Fullscreen(const SdlState& s) {
  return (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Largest whole factor of the mode that fits the usable area of the window's
// display, leaving room for the window's frame.
int FittingFactor(const SdlState& s, int width, int height) {
  int display = s.window ? SDL_GetWindowDisplayIndex(s.window) : 0;
  if (display < 0) display = 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (s.window) SDL_GetWindowBordersSize(s.window, &top, &left, &bottom, &right);
  return WholeScaleFitting(width, height, usable.w - left - right, usable.h - top - bottom);
}

void FitWindowToMode(SdlState& s) {
  const int factor = FittingFactor(s, s.width, s.height);
  if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(s.window);
  SDL_SetWindowSize(s.window, s.width * factor, s.height * factor);
  const int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
  SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

bool MakeTexture(SdlState& s) {
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                s.width, s.height);
  s.screenDirty = true;
  return s.texture != nullptr;
}

void ToggleFullscreen(SdlState& s) {
  if (!Fullscreen(s)) {
    SDL_GetWindowSize(s.window, &s.windowedWidth, &s.windowedHeight);
    s.refitAfterFullscreen = false;
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(s.window, 0);
    if (s.refitAfterFullscreen || s.windowedWidth <= 0)
      FitWindowToMode(s);
    else
      SDL_SetWindowSize(s.window, s.windowedWidth, s.windowedHeight);
  }
  s.frameStale = true;
}

void HideIfClosing(SdlState& s) {
  if (s.hidden || !CloseRequested()) return;
  SDL_HideWindow(s.window);
  s.hidden = true;
}

void HandleEvent(SdlState& s, const SDL_Event& event) {
  if (event.type == s.wakeEvent) {
    s.wakePending = false;
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestClose();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          s.frameStale = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
      const SdlKeyCodes codes = MapSdlKeyEvent(event, s.keys);
      if (codes.toggleFullscreen) ToggleFullscreen(s);
      for (int i = 0; i < codes.count; ++i) PushKeyCode(codes.codes[i]);
      break;
    }
    default:
      break;
  }
}

void TakePendingEvents(SdlState& s) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(s, event);
  if (TakeCloseSignal()) RequestClose();
  HideIfClosing(s);
}

bool PresentWanted(const SdlState& s) {
  return s.open && !s.hidden && (s.screenDirty || s.paletteDirty || s.frameStale);
}

// Milliseconds until the next presentation may happen; 0 when it may now.
uint64_t PresentDelayMs(const SdlState& s) {
  if (!s.presentedOnce) return 0;
  const uint64_t since = BackendMonotonicMs() - s.lastPresentMs;
  return since >= kMinPresentIntervalMs ? 0 : kMinPresentIntervalMs - since;
}

void UpdateColours(SdlState& s) {
  PaletteBytes dac;
  DacReadAll(dac);
  for (int i = 0; i < kPaletteEntries; ++i)
    s.colours[i] = 0xFF000000u | uint32_t{Expand6To8(dac[3 * i])} << 16 |
                   uint32_t{Expand6To8(dac[3 * i + 1])} << 8 | Expand6To8(dac[3 * i + 2]);
}

void ConvertScreen(SdlState& s) {
  const ScreenView view = GetScreenView();
  if (view.width != s.width || view.height != s.height || !view.pixels) return;
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(s.texture, nullptr, &target, &pitch) != 0) return;
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* from = view.pixels + static_cast<size_t>(y) * s.width;
    uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
    for (int x = 0; x < s.width; ++x) to[x] = s.colours[from[x]];
  }
  SDL_UnlockTexture(s.texture);
}

void PresentNow(SdlState& s) {
  // The marks are taken before reading, so a change made meanwhile (a tick's
  // palette swap) is shown by the next presentation.
  const bool paletteChanged = s.paletteDirty.exchange(false);
  const bool screenChanged = s.screenDirty.exchange(false);
  s.frameStale = false;
  if (paletteChanged || !s.presentedOnce) UpdateColours(s);
  if (paletteChanged || screenChanged) ConvertScreen(s);
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(s.renderer, &outputWidth, &outputHeight);
  const ScreenRect r = ScreenPlacement(s.width, s.height, outputWidth, outputHeight);
  const SDL_Rect dest{r.x, r.y, r.width, r.height};
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dest);
  SDL_RenderPresent(s.renderer);
  s.lastPresentMs = BackendMonotonicMs();
  s.presentedOnce = true;
  ++s.presents;
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no
// display answers; without a display the program must fail to start instead of
// waiting for keys nobody can press. Such a driver is used only when asked for.
bool StartVideo(std::string& message) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    message = SDL_GetError();
    return false;
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver == "offscreen" || driver == "dummy" || driver == "evdev";
  if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    message = "No available video device";
    return false;
  }
  return true;
}

void DestroyWindow(SdlState& s) {
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
}

}  // namespace

bool BackendOpen(int width, int height, std::string& message) {
  SdlState& s = Sdl();
  if (s.open) BackendClose();
  // SIGINT and SIGTERM are handled here, as a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A desktop program, not a game: the screen saver may run and the
  // compositor keeps the window (no flicker when it opens or closes).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!StartVideo(message)) return false;
  s.width = width;
  s.height = height;
  const int factor = FittingFactor(s, width, height);
  s.window =
      SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * factor,
                       height * factor, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s.window) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  if (!s.window || !s.renderer || !MakeTexture(s)) {
    message = SDL_GetError();
    DestroyWindow(s);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // With its frame known, the window may have to be one factor smaller.
  if (FittingFactor(s, width, height) < factor) FitWindowToMode(s);
  s.wakeEvent = SDL_RegisterEvents(1);
  s.wakePending = false;
  s.hidden = false;
  s.presentedOnce = false;
  s.frameStale = true;
  s.keys = SdlKeyMapState{};
  InstallCloseSignals();
  SDL_StartTextInput();
  s.open = true;
  return true;
}

void BackendResize(int width, int height) {
  SdlState& s = Sdl();
  if (!s.open) return;
  s.width = width;
  s.height = height;
  MakeTexture(s);
  if (Fullscreen(s))
    s.refitAfterFullscreen = true;
  else
    FitWindowToMode(s);
  s.frameStale = true;
}

void BackendClose() {
  SdlState& s = Sdl();
  if (!s.open) return;
  s.open = false;
  RestoreCloseSignals();
  DestroyWindow(s);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BackendPresent() {
  SdlState& s = Sdl();
  if (PresentWanted(s) && PresentDelayMs(s) == 0) PresentNow(s);
}

void BackendPumpEvents(bool wait) {
  SdlState& s = Sdl();
  if (!s.open) {
    // No window, no keys: a wait must still not spin.
    if (wait && KeyQueueEmpty() && !CloseRequested())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return;
  }
  TakePendingEvents(s);
  BackendPresent();
  while (wait && KeyQueueEmpty() && !CloseRequested()) {
    // Sleeps until an event (a key, a close, a wake from the tick) or until a
    // presentation held back by the rate limit falls due.
    SDL_Event event;
    bool got = false;
    if (PresentWanted(s))
      got = SDL_WaitEventTimeout(&event, static_cast<int>(PresentDelayMs(s)) + 1) != 0;
    else
      got = SDL_WaitEvent(&event) != 0;
    if (got) HandleEvent(s, event);
    TakePendingEvents(s);
    BackendPresent();
  }
}

void BackendWaitEvents(uint64_t ms) {
  SdlState& s = Sdl();
  if (!s.open) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  TakePendingEvents(s);
  BackendPresent();
  if (!KeyQueueEmpty()) return;
  // A presentation held back by the rate limit ends the wait early; the caller
  // waits again for the rest.
  uint64_t timeout = ms;
  if (PresentWanted(s)) timeout = std::min<uint64_t>(timeout, PresentDelayMs(s) + 1);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(timeout, 60000))) != 0)
    HandleEvent(s, event);
  TakePendingEvents(s);
  BackendPresent();
}

void BackendIdle() {
  SDL_Delay(1);
}

void BackendWake() {
  SdlState& s = Sdl();
  if (!s.open || s.wakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = s.wakeEvent;
  if (SDL_PushEvent(&event) != 1) s.wakePending = false;
}

void MarkScreenDirty() {
  Sdl().screenDirty = true;
}
void MarkPaletteDirty() {
  Sdl().paletteDirty = true;
}

int SdlPresentCount() {
  return Sdl().presents;
}

bool SdlWindowSize(int& width, int& height) {
  SdlState& s = Sdl();
  if (!s.open) return false;
  SDL_GetWindowSize(s.window, &width, &height);
  return true;
}

bool SdlWindowHidden() {
  return Sdl().hidden;
}
