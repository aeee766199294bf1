// The SDL2 window: shows the indexed framebuffer through the palette, scaled by
// whole factors, and turns window events into key codes and close requests.
// Everything here runs on the main thread except BackendWake and the dirty
// marks, which the tick thread may call.
//
// The screen goes to the window surface by default, while a GL renderer on a
// software rasteriser wakes a dozen threads for every palette swap and holds
// a hundred megabytes. A GPU renderer is used where a real GPU is there.
//
// A frame converts and sends only what changed since the last one: the tiles
// the drawing wrote and those showing a palette entry whose colour changed (a
// FLASH swap sends its blinking cells, or nothing when none is on the screen).
// The window surface keeps the rest. A new or resized surface, an exposed
// window and a mode change are drawn whole.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/screen_changes.h"
#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_pointer.h"
#include "platform/sdl/sdl_scale.h"
#include "platform/sdl/sdl_signals.h"
#include "platform/sdl/sdl_window_icon.h"
#include "platform/sdl/sdl_x11_library.h"
#include "platform/sdl/sdl_x11_properties.h"
#include "platform/sdl/sdl_x11_desktop_events.h"
#include "platform/sdl/sdl_x11_drops.h"
#include "platform/sdl/sdl_x11_scaling.h"
#include "platform/sdl/sdl_x11_user_time.h"
#include "platform/sdl/sdl_x11_wait.h"
#include "platform/sdl/sdl_x11_watch.h"

namespace {

constexpr char kWindowTitle[] = "Velonyx";
// At most about 60 presentations a second.
constexpr uint64_t kMinPresentIntervalMs = 16;
// At most five titles a second: the title names the entry under the cursor,
// and a cursor key held down moves it 30 times a second or more. Every title
// is three property changes that the X server, the window manager (which
// draws it again) and any task bar answer; the last one always reaches the
// window, at most this long after it was set.
constexpr uint64_t kMinTitleIntervalMs = 200;
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
};

struct SdlState {
  std::atomic<bool> open{false};
  SDL_Window* window = nullptr;
  PresentPath path = PresentPath::Surface;
  // The renderer path.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The surface path: a 32-bit copy for windows whose surface has another
  // pixel size, and the scaler's column table.
  SDL_Surface* scratch = nullptr;
  ScaleScratch scale;
  // The surface the last frame went to: another one (a resize) has none of it.
  SDL_Surface* drawnSurface = nullptr;
  int drawnWidth = 0;
  int drawnHeight = 0;
  // The last frame was scaled by the X server, into a window of the drawn size.
  bool serverScaled = false;
  bool serverMayScale = false;  // the surface path was not asked for by name
  // What the last frame showed and sent.
  ShownPalette shownPalette;
  ScreenChanges changes;
  std::vector<SDL_Rect> sent;  // in drawable pixels of the window or texture
  int width = 0;               // the mode's resolution
  int height = 0;
  uint32_t wakeEvent = 0;
  std::atomic<bool> wakePending{false};
  std::atomic<bool> inSdlWait{false};  // in SDL's wait, which only an event ends
  std::atomic<bool> screenDirty{false};
  std::atomic<bool> paletteDirty{false};
  bool frameStale = false;  // the window needs drawing again (exposed, resized)
  bool shown = false;       // mapped; a window stays hidden until its first frame
  bool hidden = false;      // hidden again because the program is closing
  uint64_t lastPresentMs = 0;
  uint64_t lastTakeMs = ~uint64_t{0};  // when drawing last took the window's events
  bool presentedOnce = false;
  int presents = 0;
  std::array<Rgb8, kPaletteEntries> colours{};  // the palette as 8-bit components
  // The window size to go back to when leaving fullscreen, and whether a mode
  // change while in fullscreen made that size wrong.
  int windowedWidth = 0;
  int windowedHeight = 0;
  bool refitAfterFullscreen = false;
  bool maximisedBeforeFullscreen = false;
  SdlKeyMapState keys;
  // The modifiers of the window system's key press that came as the event
  // just before, for the key event SDL made of it.
  bool keyPressSeen = false;
  WindowKeyModifiers keyModifiers;
  // The window system's last button press not yet matched to SDL's event for
  // it, and the click counts made from such presses.
  bool pressSeen = false;
  WindowButtonPress press;
  ClickStates clicks;
  SdlFrameHook frameHook;
  std::string title = kWindowTitle;  // kept across a restart of graphics
  bool titleHeld = false;            // `title` waits for its interval to pass
  bool titleSentOnce = false;
  uint64_t lastTitleMs = 0;
};

SdlState& Sdl() {
  static SdlState state;
  return state;
}

bool Fullscreen(const SdlState& s) {
  return (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Where the window goes for a width x height screen on the desktop it is on:
// its size (see WindowSizeFitting) and, when the desktop's usable area is
// known, the place of its inside that centres it there with its frame.
struct WindowFit {
  ScreenRect size;
  bool placed = false;
};

WindowFit FittingWindow(const SdlState& s, int width, int height) {
  WindowFit fit;
  fit.size = ScreenRect{0, 0, width, height};
  int display = s.window ? SDL_GetWindowDisplayIndex(s.window) : 0;
  if (display < 0) display = 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return fit;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (s.window && SDL_GetWindowBordersSize(s.window, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  const int areaWidth = usable.w - left - right, areaHeight = usable.h - top - bottom;
  fit.size = WindowSizeFitting(width, height, areaWidth, areaHeight);
  fit.size.x = usable.x + left + std::max(0, areaWidth - fit.size.width) / 2;
  fit.size.y = usable.y + top + std::max(0, areaHeight - fit.size.height) / 2;
  fit.placed = areaWidth > 0 && areaHeight > 0;
  return fit;
}

void FitWindowToMode(SdlState& s) {
  const WindowFit fit = FittingWindow(s, s.width, s.height);
  if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(s.window);
  SDL_SetWindowSize(s.window, fit.size.width, fit.size.height);
  const int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
  if (fit.placed)
    SDL_SetWindowPosition(s.window, fit.size.x, fit.size.y);
  else
    SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

bool MakeTexture(SdlState& s) {
  if (s.path != PresentPath::Renderer) return true;
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                s.width, s.height);
  s.screenDirty = true;
  return s.texture != nullptr;
}

// Leaving fullscreen goes back to the window as it was: maximised again when
// it was (SDL would leave it unmaximised at the maximised size, as the window
// manager forgets the state in fullscreen), else its size.
void ToggleFullscreen(SdlState& s) {
  if (!Fullscreen(s)) {
    SDL_GetWindowSize(s.window, &s.windowedWidth, &s.windowedHeight);
    s.maximisedBeforeFullscreen = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MAXIMIZED) != 0;
    s.refitAfterFullscreen = false;
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(s.window, 0);
    if (s.maximisedBeforeFullscreen)
      SDL_MaximizeWindow(s.window);
    else if (s.refitAfterFullscreen || s.windowedWidth <= 0)
      FitWindowToMode(s);
    else
      SDL_SetWindowSize(s.window, s.windowedWidth, s.windowedHeight);
  }
  s.frameStale = true;
}

void HideIfClosing(SdlState& s) {
  if (s.hidden || !CloseRequested()) return;
  // A window someone else destroyed cannot be hidden.
  if (!X11WindowLost())
    CallUntilConnectionLost([](void* w) { SDL_HideWindow(static_cast<SDL_Window*>(w)); }, s.window);
  s.hidden = true;
}

// A mouse button, the wheel or a dropped file, as a pointer event in screen
// coordinates.
void QueuePointerEvent(SdlState& s, const SDL_Event& event) {
  SdlWindowSizes sizes{0, 0, 0, 0, s.width, s.height};
  SDL_GetWindowSize(s.window, &sizes.windowWidth, &sizes.windowHeight);
  SDL_GetWindowSizeInPixels(s.window, &sizes.pixelWidth, &sizes.pixelHeight);
  int mouseX = -1, mouseY = -1;
  SDL_GetMouseState(&mouseX, &mouseY);
  SDL_Event placed = event;
  if (s.pressSeen && event.type != SDL_DROPFILE) {
    PlaceByWindowPress(placed, s.press, s.clicks, SdlDoubleClickRule(), mouseX, mouseY);
    s.pressSeen = false;
  }
  PointerEvent pointer;
  if (MapSdlPointerEvent(placed, sizes, mouseX, mouseY, pointer)) PushPointerEvent(pointer);
  if (event.type == SDL_DROPFILE) SDL_free(event.drop.file);
}

// A drop read from X11 opens its first entry, as one drop is one thing to
// open: the viewer shows a picture until Esc and lets no other event through,
// so more entries would open something or nothing by what the first one was.
// An entry that names no local file comes with no path, for the program to
// say it cannot open it.
void QueueX11Drop(const SDL_Event& event) {
  PointerEvent drop;
  if (!TakeX11Drop(event, drop.path)) return;
  drop.kind = PointerKind::Drop;
  PushPointerEvent(drop);
}

void HandleEvent(SdlState& s, const SDL_Event& event) {
  if (event.type == s.wakeEvent) {
    s.wakePending = false;
    return;
  }
  const bool keyPressBefore = s.keyPressSeen;
  s.keyPressSeen = false;
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_SYSWMEVENT:
      QueueX11Drop(event);
      if (X11ButtonPressOf(event, s.press)) s.pressSeen = true;
      if (X11KeyPressOf(event, s.keyModifiers)) s.keyPressSeen = true;
      X11WindowDestroyedBy(event);  // requests the close itself
      if (!X11WindowStillShowsWhole(event)) s.frameStale = true;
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
    case SDL_RENDER_TARGETS_RESET:  // the texture may have lost what it held
    case SDL_RENDER_DEVICE_RESET:
      s.frameStale = true;
      break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
      // SDL's modifiers miss the releases the window does not take; a key
      // event SDL made by itself (the keys found held as the window takes
      // the focus) comes with its own, which are then right.
      SDL_Event key = event;
      if (event.type == SDL_KEYDOWN && keyPressBefore)
        key.key.keysym.mod = SdlModifiersOf(s.keyModifiers, s.keys.leftAltLast);
      const SdlKeyCodes codes = MapSdlKeyEvent(key, s.keys);
      if (codes.toggleFullscreen) ToggleFullscreen(s);
      for (int i = 0; i < codes.count; ++i) PushKeyCode(codes.codes[i]);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_DROPFILE:  // only where the program does not read drops itself
      QueuePointerEvent(s, event);
      break;
    default:
      break;
  }
}

// One pump of the window system's events into SDL's queue, then the queue
// drained: SDL_PollEvent would pump again (reading the X connection a few
// times) for every event taken and once more for the empty queue at the end.
// When neither the X connection nor SDL's queue holds anything, as for most of
// the several takes a key makes, the pump is left out.
void TakePendingEvents(SdlState& s) {
  if (X11EventsMayWait()) {
    // Nothing may be asked of Xlib over a lost connection (see
    // CallUntilConnectionLost); events queued in SDL are still taken.
    if (!X11ConnectionLost()) SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
      HandleEvent(s, event);
  }
  if (TakeCloseSignal()) RequestClose();
  HideIfClosing(s);
}

bool PresentWanted(const SdlState& s) {
  return s.open && !s.hidden && !X11WindowLost() &&
         (s.screenDirty || s.paletteDirty || s.frameStale);
}

// Milliseconds until the next presentation may happen; 0 when it may now.
uint64_t PresentDelayMs(const SdlState& s) {
  if (!s.presentedOnce) return 0;
  const uint64_t since = BackendMonotonicMs() - s.lastPresentMs;
  return since >= kMinPresentIntervalMs ? 0 : kMinPresentIntervalMs - since;
}

// The title SDL itself is given. On X11 it converts the title through the C
// library's locale, which fails for non-ASCII text in the C locale the
// program runs in and leaks the half-made property inside Xlib; there the
// window's UTF-8 title is set as _NET_WM_NAME by the program
// (SetTitleOnX11) and WM_NAME has the title with '?' for each non-ASCII letter.
std::string TitleForSdl(const std::string& title) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return title;
  std::string ascii;
  for (unsigned char c : title)
    if (c < 0x80)
      ascii += static_cast<char>(c);
    else if ((c & 0xC0) != 0x80)  // the first byte of a UTF-8 sequence (or a stray byte)
      ascii += '?';
  return ascii;
}

void SendTitle(SdlState& s) {
  s.titleHeld = false;
  // On X11 the title's properties are set directly, sent with the frame or
  // the event pump that follows, instead of one flush each (SDL's and two of
  // the program's).
  if (SetTitleOnX11(s.window, TitleForSdl(s.title), s.title)) return;
  SDL_SetWindowTitle(s.window, TitleForSdl(s.title).c_str());
}

// Milliseconds until the held title may be sent; 0 when it may now.
uint64_t TitleDelayMs(const SdlState& s) {
  if (!s.titleSentOnce) return 0;
  const uint64_t since = BackendMonotonicMs() - s.lastTitleMs;
  return since >= kMinTitleIntervalMs ? 0 : kMinTitleIntervalMs - since;
}

void SendHeldTitleIfDue(SdlState& s) {
  if (!s.titleHeld || !s.open || X11ConnectionLost() || TitleDelayMs(s) != 0) return;
  s.lastTitleMs = BackendMonotonicMs();
  s.titleSentOnce = true;
  SendTitle(s);
}

// How long a wait may sleep, at most `limit` (-1: no limit): until a
// presentation or a title held back by its rate limit falls due.
int WaitLimitMs(const SdlState& s, int limit) {
  uint64_t due = limit < 0 ? ~uint64_t{0} : static_cast<uint64_t>(limit);
  if (PresentWanted(s)) due = std::min(due, PresentDelayMs(s) + 1);
  if (s.titleHeld) due = std::min(due, TitleDelayMs(s) + 1);
  return due == ~uint64_t{0} ? -1 : static_cast<int>(std::min<uint64_t>(due, 60000));
}

void UpdateColours(SdlState& s) {
  const PaletteBytes& dac = s.shownPalette.dac;
  for (int i = 0; i < kPaletteEntries; ++i)
    s.colours[i] =
        Rgb8{Expand6To8(dac[3 * i]), Expand6To8(dac[3 * i + 1]), Expand6To8(dac[3 * i + 2])};
}

SDL_Rect ToSdlRect(const ScreenRect& r) {
  return SDL_Rect{r.x, r.y, r.width, r.height};
}

ScreenRect ToScreenRect(const ScreenArea& a) {
  return ScreenRect{a.x, a.y, a.width, a.height};
}

// The screen scaled by the X server where it can be (see sdl_x11_scaling.h):
// false when the window surface must be used.
bool PresentScaledByServer(SdlState& s, const ScreenView& view, bool whole) {
  if (!X11ScalingActive()) return false;
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(s.window, &width, &height);
  const ScreenRect place = ScreenPlacement(view.width, view.height, width, height);
  if (!X11ScalingFits(place)) return false;
  if (!s.serverScaled || width != s.drawnWidth || height != s.drawnHeight) whole = true;
  std::array<uint32_t, kPaletteEntries> colours;
  for (int i = 0; i < kPaletteEntries; ++i)
    colours[i] = uint32_t{s.colours[i].r} << 16 | uint32_t{s.colours[i].g} << 8 | s.colours[i].b;
  s.sent.clear();
  PresentX11Scaled(view.pixels, colours, place, width, height, whole, s.changes.areas,
                   s.changes.rows, s.sent);
  s.serverScaled = true;
  s.drawnSurface = nullptr;  // the window surface, if any, no longer shows the window
  s.drawnWidth = width;
  s.drawnHeight = height;
  return true;
}

// The screen into the window surface, scaled and centred, black around: the
// whole of it, or only the changed areas over what the surface already shows.
void PresentSurface(SdlState& s, const ScreenView& view, bool whole) {
  if (PresentScaledByServer(s, view, whole)) return;
  s.serverScaled = false;
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (!surface) return;
  if (surface != s.drawnSurface || surface->w != s.drawnWidth || surface->h != s.drawnHeight)
    whole = true;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (!s.scratch || s.scratch->w != surface->w || s.scratch->h != surface->h) {
      SDL_FreeSurface(s.scratch);
      s.scratch =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (!s.scratch) return;
      whole = true;
    }
    target = s.scratch;
  }
  std::array<uint32_t, kPaletteEntries> mapped;
  for (int i = 0; i < kPaletteEntries; ++i)
    mapped[i] = SDL_MapRGB(target->format, s.colours[i].r, s.colours[i].g, s.colours[i].b);
  const ScreenRect place = ScreenPlacement(view.width, view.height, target->w, target->h);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const ScaledTarget pixels{static_cast<uint32_t*>(target->pixels), target->w, target->h,
                            target->pitch / 4};
  s.sent.clear();
  if (whole) {
    DrawScaledScreen(view.pixels, view.width, view.height, mapped,
                     SDL_MapRGB(target->format, 0, 0, 0), place, pixels, s.scale);
    s.sent.push_back(SDL_Rect{0, 0, target->w, target->h});
  } else {
    for (const ScreenArea& area : s.changes.areas) {
      const ScreenRect out = ScaledArea(view.width, view.height, place, ToScreenRect(area));
      if (out.width <= 0 || out.height <= 0) continue;
      DrawScaledArea(view.pixels, view.width, view.height, mapped, place, ToScreenRect(area),
                     pixels, s.scale);
      s.sent.push_back(ToSdlRect(out));
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface)
    for (SDL_Rect& r : s.sent) {
      SDL_Rect to = r;
      SDL_BlitSurface(target, &r, surface, &to);
    }
  if (whole)
    SDL_UpdateWindowSurface(s.window);
  else if (!s.sent.empty())
    SDL_UpdateWindowSurfaceRects(s.window, s.sent.data(), static_cast<int>(s.sent.size()));
  s.drawnSurface = surface;
  s.drawnWidth = surface->w;
  s.drawnHeight = surface->h;
}

// One screen rectangle through the colours into 32-bit ARGB rows.
void ConvertArea(const SdlState& s, const ScreenView& view, const ScreenArea& area, void* target,
                 int pitch) {
  for (int y = 0; y < area.height; ++y) {
    const uint8_t* from = view.pixels + static_cast<size_t>(area.y + y) * view.width + area.x;
    uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
    for (int x = 0; x < area.width; ++x) {
      const Rgb8 c = s.colours[from[x]];
      to[x] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
  }
}

// The screen through a streaming texture, which the renderer scales: the
// changed areas go into the texture, and the whole frame is presented.
void PresentRenderer(SdlState& s, const ScreenView& view, bool whole) {
  s.sent.clear();
  const std::vector<ScreenArea> all{ScreenArea{0, 0, view.width, view.height}};
  for (const ScreenArea& area : whole ? all : s.changes.areas) {
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s.texture, &rect, &target, &pitch) != 0) continue;
    ConvertArea(s, view, area, target, pitch);
    SDL_UnlockTexture(s.texture);
    s.sent.push_back(rect);
  }
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(s.renderer, &outputWidth, &outputHeight);
  const ScreenRect r = ScreenPlacement(s.width, s.height, outputWidth, outputHeight);
  const SDL_Rect dest{r.x, r.y, r.width, r.height};
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dest);
  SDL_RenderPresent(s.renderer);
}

// Maps the window for its first frame. Its frame's size is known only now;
// when the frame makes it too big for the desktop's usable area, it takes the
// size that fits before anything is drawn.
void ShowWindow(SdlState& s) {
  s.shown = true;
  if (!CallUntilConnectionLost([](void* w) { SDL_ShowWindow(static_cast<SDL_Window*>(w)); },
                               s.window))
    return;
  if (Fullscreen(s)) return;
  // The window manager announces the frame before the window is mapped; SDL
  // learns of it from the events it has queued by now.
  SDL_PumpEvents();
  int width = 0, height = 0;
  SDL_GetWindowSize(s.window, &width, &height);
  if (width > FittingWindow(s, s.width, s.height).size.width) FitWindowToMode(s);
}

void PresentNow(SdlState& s) {
  const ScreenView view = GetScreenView();
  if (!view.pixels || view.width != s.width || view.height != s.height) return;
  if (!s.shown) ShowWindow(s);
  // The marks are taken before reading, so a change made meanwhile (a tick's
  // palette swap) is shown by the next presentation.
  s.paletteDirty = false;
  s.screenDirty = false;
  TakeScreenChanges(s.shownPalette, s.changes);
  const bool whole = s.changes.whole || s.frameStale || !s.presentedOnce;
  s.frameStale = false;
  // A palette change that no pixel on the screen shows: nothing to send.
  if (!whole && s.changes.areas.empty()) return;
  UpdateColours(s);
  if (s.path == PresentPath::Surface)
    PresentSurface(s, view, whole);
  else
    PresentRenderer(s, view, whole);
  s.lastPresentMs = BackendMonotonicMs();
  s.presentedOnce = true;
  ++s.presents;
  if (s.frameHook) s.frameHook(view.pixels, view.width, view.height);
}

bool ScreenBlank() {
  const ScreenView view = GetScreenView();
  const size_t size = static_cast<size_t>(view.width) * view.height;
  return !view.pixels ||
         std::all_of(view.pixels, view.pixels + size, [](uint8_t p) { return p == 0; });
}

// The requested video drivers name `driver` (SDL_VIDEODRIVER may be a list).
bool DriverRequested(std::string_view requested, std::string_view driver) {
  while (!requested.empty()) {
    const size_t comma = requested.find(',');
    if (requested.substr(0, comma) == driver) return true;
    if (comma == std::string_view::npos) break;
    requested.remove_prefix(comma + 1);
  }
  return false;
}

// What SDL's message leaves out when X11 was to be used and could not be:
// whether no display is named at all, or which one did not answer. Short
// enough that "Graphics error: " and SDL's message with it stay one line of
// the 80-column console; control characters of the name are shown as '?'.
std::string WhyNoX11Display() {
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (requested && !DriverRequested(requested, "x11")) return "";
  const char* display = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (!display || !*display) return wayland && *wayland ? "" : " (DISPLAY is not set)";
  constexpr size_t kShownLength = 14;
  const std::string_view whole(display);
  const bool cut = whole.size() > kShownLength;
  std::string name;
  for (const unsigned char c : whole.substr(0, cut ? kShownLength - 3 : kShownLength))
    name += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  if (cut) name += "...";
  return " (cannot open display " + name + ")";
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no
// display answers; without a display the program must fail to start instead of
// waiting for keys nobody can press. Such a driver is used only when named.
bool StartVideo(std::string& message) {
  // An empty variable (`SDL_VIDEODRIVER= velonyx`) asks for nothing.
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (requested && !*requested) unsetenv("SDL_VIDEODRIVER");
  PrepareX11Watch();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    message = SDL_GetError() + WhyNoX11Display();
    StopWatchingX11();
    return false;
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver == "offscreen" || driver == "dummy" || driver == "evdev";
  requested = SDL_getenv("SDL_VIDEODRIVER");
  if (invisible && !(requested && DriverRequested(requested, driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    StopWatchingX11();
    message = "No available video device" + WhyNoX11Display();
    return false;
  }
  return true;
}

bool RendererIsSoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  using GetStringFn = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name && IsSoftwareRasteriser(reinterpret_cast<const char*>(name));
}

// Destroying a shown window hides it first, which waits for the server.
void DestroyWindow(SdlState& s) {
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window)
    CallUntilConnectionLost([](void* w) { SDL_DestroyWindow(static_cast<SDL_Window*>(w)); },
                            s.window);
  SDL_FreeSurface(s.scratch);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  s.scratch = nullptr;
}

SDL_Window* NewWindow(const SdlState& s, int width, int height, uint32_t extraFlags) {
  return SDL_CreateWindow(
      TitleForSdl(s.title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | extraFlags);
}

// The renderer's window is made with the flags that renderer needs, so that
// SDL never replaces it with another window.
bool OpenRendererWindow(SdlState& s, const PresentChoice& choice, int width, int height) {
  const std::string& driver = choice.driver;
  const bool gl = driver.empty() || driver.substr(0, 6) == "opengl";
  s.window = NewWindow(s, width, height, gl ? SDL_WINDOW_OPENGL : 0);
  if (!s.window) return false;
  if (!driver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
  s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  s.path = PresentPath::Renderer;
  if (s.renderer && (choice.forced || !RendererIsSoftwareRasteriser(s.renderer)) && MakeTexture(s))
    return true;
  DestroyWindow(s);
  return false;
}

bool OpenWindow(SdlState& s, int width, int height, std::string& message) {
  const PresentChoice choice = ChoosePresentPath(
      SDL_getenv(kRendererVariable), SDL_getenv("SDL_RENDER_DRIVER"), GpuRenderDevicePresent());
  // A renderer that cannot be had, or that would be a software rasteriser
  // when nobody asked for one, leaves the surface path. Its window was never
  // mapped, so still only one window is ever seen.
  if (choice.path == PresentPath::Renderer && OpenRendererWindow(s, choice, width, height))
    return true;
  // SDL would otherwise put a GL texture behind the window surface, and make a
  // new window for it.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  s.path = PresentPath::Surface;
  s.window = NewWindow(s, width, height, 0);
  if (!s.window) {
    message = SDL_GetError();
    return false;
  }
  // Asked for by name, the surface is scaled by the program.
  s.serverMayScale = !choice.forced;
  return true;
}

// Sleeps until an event or a wake comes, or `timeoutMs` (-1: no limit) passed;
// the events are taken by the caller.
void WaitForEvent(SdlState& s, int timeoutMs) {
  if (X11Wait(timeoutMs) || X11ConnectionLost()) return;
  // A wake that comes from now on pushes an event too (BackendWake); one that
  // came before ends this wait at once.
  s.inSdlWait = true;
  if (!X11WakePending()) {
    SDL_Event event;
    const bool got =
        timeoutMs < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeoutMs) != 0;
    if (got) HandleEvent(s, event);
  }
  s.inSdlWait = false;
}

// Where the program offers to present, and what the first frame waits for.
enum class PresentPoint {
  Wait,     // waits for a key (or for a time)
  Poll,     // asks whether a key is waiting
  Retrace,  // waits for the retrace before a larger redraw
};

// The window is mapped for its first frame when the program waits, or polls
// with something drawn: the start's clear alone shows nothing, and a retrace
// (the start of a larger redraw, such as the whole file manager screen being
// laid out) has no display to wait for until the window is shown.
void Present(SdlState& s, PresentPoint point) {
  SendHeldTitleIfDue(s);
  if (!PresentWanted(s) || PresentDelayMs(s) != 0) return;
  if (!s.shown &&
      (point == PresentPoint::Retrace || (point == PresentPoint::Poll && ScreenBlank())))
    return;
  PresentNow(s);
}

}  // namespace

bool BackendOpen(int width, int height, std::string& message) {
  SdlState& s = Sdl();
  if (s.open) BackendClose();
  // SIGINT, SIGTERM and SIGHUP are handled here, as a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A desktop program, not a game: the screen saver may run and the
  // compositor keeps the window (no flicker when it opens or closes).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!StartVideo(message)) return false;
  s.width = width;
  s.height = height;
  const ScreenRect size = FittingWindow(s, width, height).size;
  if (!OpenWindow(s, size.width, size.height, message)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    StopWatchingX11();
    return false;
  }
  WatchX11Window(s.window);
  if (s.path == PresentPath::Surface && s.serverMayScale) StartX11Scaling(s.window, width, height);
  s.wakeEvent = SDL_RegisterEvents(1);
  StartX11Wait(s.window, s.wakeEvent);
  StopX11DesktopEvents(s.window);
  StopX11MotionAndKeyReleases(s.window);
  ThinX11UserTime(s.window);
  // SDL's own drop events switched off also keep it from copying the string
  // it takes from before the list for a comment line (see sdl_x11_drops.h).
  SDL_EventState(SDL_DROPFILE, StartX11Drops(s.window) ? SDL_IGNORE : SDL_ENABLE);
  s.pressSeen = false;
  s.keyPressSeen = false;
  s.clicks = ClickStates{};
  SetWindowIcon(s.window);
  SetTitleOnX11(s.window, TitleForSdl(s.title), s.title);
  s.titleHeld = false;
  s.wakePending = false;
  s.shown = false;
  s.hidden = false;
  s.presentedOnce = false;
  s.shownPalette.valid = false;
  s.drawnSurface = nullptr;
  s.serverScaled = false;
  s.frameStale = true;
  s.screenDirty = true;
  s.keys = SdlKeyMapState{};
  InstallCloseSignals();
  SDL_StartTextInput();
  // The program has no use for motion events: none is queued, so none ends a
  // wait for a key. (On X11 the window does not even select them.)
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  s.open = true;
  return true;
}

void BackendResize(int width, int height) {
  SdlState& s = Sdl();
  if (!s.open) return;
  s.width = width;
  s.height = height;
  if (X11ConnectionLost()) return;
  MakeTexture(s);
  if (X11ScalingActive()) StartX11Scaling(s.window, width, height);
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
  StopX11Wait();
  RestoreCloseSignals();
  if (X11ConnectionLost()) {
    // Nothing can be taken down over a dead connection; the program is ending.
    StopX11Scaling(true);
    ForgetX11ScalingWindow();
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    StopWatchingX11();
    return;
  }
  StopX11Scaling(false);
  ForgetX11ScalingWindow();
  ThinX11UserTime(nullptr);  // the next window may carry this one's X id
  DestroyWindow(s);
  SettleX11Errors();
  if (!X11ConnectionLost()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  StopWatchingX11();
}

// A long operation that waits for the retrace between its drawing steps (a
// progress bar) keeps the window answering: its events are taken here too, so
// a close is seen while the operation runs.
void BackendPresent() {
  SdlState& s = Sdl();
  if (!s.open) return;
  TakePendingEvents(s);
  Present(s, PresentPoint::Retrace);
}

void BackendTakeEvents() {
  SdlState& s = Sdl();
  if (!s.open) return;
  // A batch draws a picture every few dozen microseconds, and each asks at
  // every third; the X server's queue is read at most once a millisecond,
  // the close signal every time.
  const uint64_t now = BackendMonotonicMs();
  if (now == s.lastTakeMs) {
    if (TakeCloseSignal()) RequestClose();
    HideIfClosing(s);
    return;
  }
  s.lastTakeMs = now;
  TakePendingEvents(s);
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
  Present(s, wait ? PresentPoint::Wait : PresentPoint::Poll);
  while (wait && InputQueueEmpty() && !CloseRequested()) {
    // Sleeps until an event (a key, a close, a wake from the tick) or until a
    // presentation or title held back by its rate limit falls due.
    WaitForEvent(s, WaitLimitMs(s, -1));
    TakePendingEvents(s);
    Present(s, PresentPoint::Wait);
  }
}

void BackendWaitEvents(uint64_t ms) {
  SdlState& s = Sdl();
  if (!s.open) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  TakePendingEvents(s);
  Present(s, PresentPoint::Wait);
  if (!KeyQueueEmpty()) return;
  // A presentation or title held back by its rate limit ends the wait early;
  // the caller waits again for the rest.
  WaitForEvent(s, WaitLimitMs(s, static_cast<int>(std::min<uint64_t>(ms, 60000))));
  TakePendingEvents(s);
  Present(s, PresentPoint::Wait);
}

// A loop that keeps polling for keys and finds none gives the CPU away for a
// millisecond each time; the poll that ends reading a press, or dropping the
// keys typed ahead before a wait, is no such loop and returns at once.
void BackendIdle(bool looping) {
  if (looping) SDL_Delay(1);
}

void BackendWake() {
  SdlState& s = Sdl();
  if (!s.open) return;
  if (X11WaitActive()) {
    X11WakeWait();
    if (!s.inSdlWait) return;
  }
  if (s.wakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = s.wakeEvent;
  if (SDL_PushEvent(&event) != 1) s.wakePending = false;
}

void BackendSetTitle(const std::string& title) {
  SdlState& s = Sdl();
  if (title == s.title) return;
  s.title = title;
  s.titleHeld = true;
  SendHeldTitleIfDue(s);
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

bool SdlWindowShown() {
  return Sdl().shown;
}

unsigned long SdlX11WindowId() {
  SdlState& s = Sdl();
  SDL_SysWMinfo info;
  if (!s.open || !X11WindowInfo(s.window, info)) return 0;
  return info.info.x11.window;
}

PresentPath SdlPresentPath() {
  return Sdl().path;
}

bool SdlServerScales() {
  return Sdl().serverScaled;
}

bool SdlServerCopiesRows() {
  return Sdl().serverScaled && X11WindowShowsWhole();
}

std::vector<ScreenRect> SdlLastSentRects() {
  std::vector<ScreenRect> rects;
  for (const SDL_Rect& r : Sdl().sent) rects.push_back(ScreenRect{r.x, r.y, r.w, r.h});
  return rects;
}

const PaletteBytes& SdlShownPalette() {
  return Sdl().shownPalette.dac;
}

void SdlSetFrameHook(SdlFrameHook hook) {
  Sdl().frameHook = std::move(hook);
}
