// Xlib and its Render and shared-memory extensions are reached by name at run
// time (sdl_x11_library.h): a system without them keeps the window surface.
#include "platform/sdl/sdl_x11_scaling.h"

#include <SDL_syswm.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>

#include "platform/sdl/sdl_pixel_rows.h"
#include "platform/sdl/sdl_x11_library.h"
#include "platform/sdl/sdl_x11_watch.h"

namespace {

struct XFunctions {
  Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  XPixmapFormatValues* (*listPixmapFormats)(Display*, int*) = nullptr;
  int (*xFree)(void*) = nullptr;
  int (*freePixmap)(Display*, Pixmap) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  int (*flush)(Display*) = nullptr;
  Bool (*queryExtension)(Display*, const char*, int*, int*, int*) = nullptr;
  Bool (*shmQueryVersion)(Display*, int*, int*, Bool*) = nullptr;
  int (*shmPixmapFormat)(Display*) = nullptr;
  Bool (*shmAttach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmDetach)(Display*, XShmSegmentInfo*) = nullptr;
  Pixmap (*shmCreatePixmap)(Display*, Drawable, char*, XShmSegmentInfo*, unsigned, unsigned,
                            unsigned) = nullptr;
  Bool (*renderQueryExtension)(Display*, int*, int*) = nullptr;
  XRenderPictFormat* (*findVisualFormat)(Display*, const Visual*) = nullptr;
  XRenderPictFormat* (*findStandardFormat)(Display*, int) = nullptr;
  Picture (*createPicture)(Display*, Drawable, const XRenderPictFormat*, unsigned long,
                           const XRenderPictureAttributes*) = nullptr;
  void (*freePicture)(Display*, Picture) = nullptr;
  void (*setTransform)(Display*, Picture, XTransform*) = nullptr;
  void (*setFilter)(Display*, Picture, const char*, XFixed*, int) = nullptr;
  void (*composite)(Display*, int, Picture, Picture, Picture, int, int, int, int, int, int,
                    unsigned, unsigned) = nullptr;
  void (*fillRectangle)(Display*, int, Picture, const XRenderColor*, int, int, unsigned,
                        unsigned) = nullptr;
  void (*setClipRectangles)(Display*, Picture, int, int, const XRectangle*, int) = nullptr;
  void (*changePicture)(Display*, Picture, unsigned long,
                        const XRenderPictureAttributes*) = nullptr;
  int (*selectInput)(Display*, Window, long) = nullptr;
  GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
  int (*freeGC)(Display*, GC) = nullptr;
  int (*setGcClipRectangles)(Display*, GC, int, int, XRectangle*, int, int) = nullptr;
  int (*setClipOrigin)(Display*, GC, int, int) = nullptr;
  int (*copyArea)(Display*, Drawable, Drawable, GC, int, int, unsigned, unsigned, int,
                  int) = nullptr;
};

struct X11Scaling {
  bool loaded = false;  // the libraries were looked for (found or not)
  bool usable = false;  // and every function is there
  XFunctions x;
  bool active = false;
  Display* display = nullptr;
  Window window = 0;
  int width = 0;  // the screen's size, and the pixmap's
  int height = 0;
  XShmSegmentInfo segment{};
  bool attached = false;
  Pixmap pixmap = 0;
  Picture source = 0;
  Picture target = 0;
  int factor = 0;  // the one the source's transform scales by
  // The last request that reads the shared memory, by its sequence number; 0
  // when the server has read everything sent.
  unsigned long reading = 0;
  bool clipped = false;          // the window's picture draws only into `clip`
  std::vector<XRectangle> clip;  // kept to allocate nothing
  // The server scales a screen row that changed alone into the first of its
  // window rows only, and this copies that row onto the others (a copy
  // within the window, at memory speed). A copy reads the window: only while
  // all of it shows (VisibilityNotify), or it could copy from under another
  // window. No exposure events: they would wake the program every frame.
  GC rowCopy = nullptr;
  // Xlib frees a GC's memory only with the request that frees the GC, which
  // a lost connection takes no more: the GC is kept here then, never used.
  GC abandoned = nullptr;
  Window seenWindow = 0;           // the window `unobscured` is known for
  bool unobscured = false;         // the last VisibilityNotify said all of it shows
  std::vector<XRectangle> copies;  // the window rows the copies fill, below the drawn ones
  ColourPlanes planes;
};

X11Scaling& Scaling() {
  static X11Scaling state;
  return state;
}

bool LoadFunctions(XFunctions& x) {
  void* xlib = X11Library("libX11.so.6");
  void* xext = X11Library("libXext.so.6");
  void* xrender = X11Library("libXrender.so.1");
  // clang-format off
  return LoadX11Function(xlib, "XGetWindowAttributes", x.getWindowAttributes) &&
         LoadX11Function(xlib, "XListPixmapFormats", x.listPixmapFormats) &&
         LoadX11Function(xlib, "XFree", x.xFree) &&
         LoadX11Function(xlib, "XFreePixmap", x.freePixmap) &&
         LoadX11Function(xlib, "XSync", x.sync) &&
         LoadX11Function(xlib, "XFlush", x.flush) &&
         LoadX11Function(xlib, "XQueryExtension", x.queryExtension) &&
         LoadX11Function(xext, "XShmQueryVersion", x.shmQueryVersion) &&
         LoadX11Function(xext, "XShmPixmapFormat", x.shmPixmapFormat) &&
         LoadX11Function(xext, "XShmAttach", x.shmAttach) &&
         LoadX11Function(xext, "XShmDetach", x.shmDetach) &&
         LoadX11Function(xext, "XShmCreatePixmap", x.shmCreatePixmap) &&
         LoadX11Function(xrender, "XRenderQueryExtension", x.renderQueryExtension) &&
         LoadX11Function(xrender, "XRenderFindVisualFormat", x.findVisualFormat) &&
         LoadX11Function(xrender, "XRenderFindStandardFormat", x.findStandardFormat) &&
         LoadX11Function(xrender, "XRenderCreatePicture", x.createPicture) &&
         LoadX11Function(xrender, "XRenderFreePicture", x.freePicture) &&
         LoadX11Function(xrender, "XRenderSetPictureTransform", x.setTransform) &&
         LoadX11Function(xrender, "XRenderSetPictureFilter", x.setFilter) &&
         LoadX11Function(xrender, "XRenderComposite", x.composite) &&
         LoadX11Function(xrender, "XRenderFillRectangle", x.fillRectangle) &&
         LoadX11Function(xrender, "XRenderSetPictureClipRectangles", x.setClipRectangles) &&
         LoadX11Function(xrender, "XRenderChangePicture", x.changePicture) &&
         LoadX11Function(xlib, "XSelectInput", x.selectInput) &&
         LoadX11Function(xlib, "XCreateGC", x.createGC) &&
         LoadX11Function(xlib, "XFreeGC", x.freeGC) &&
         LoadX11Function(xlib, "XSetClipRectangles", x.setGcClipRectangles) &&
         LoadX11Function(xlib, "XSetClipOrigin", x.setClipOrigin) &&
         LoadX11Function(xlib, "XCopyArea", x.copyArea);
  // clang-format on
}

// Pixels of depth 24 are stored in 32 bits, in this host's byte order: the
// program writes 0x00RRGGBB words the server reads as they are.
bool Depth24IsNativeWords(const X11Scaling& s) {
  if (ImageByteOrder(s.display) !=
      (std::endian::native == std::endian::little ? LSBFirst : MSBFirst))
    return false;
  int count = 0;
  XPixmapFormatValues* formats = s.x.listPixmapFormats(s.display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == 24) found = formats[i].bits_per_pixel == 32;
  if (formats) s.x.xFree(formats);
  return found;
}

// Asked of the server first by name: the extensions' own libraries print a
// line for an extension the server lacks.
bool ServerHas(const X11Scaling& s, const char* extension) {
  int opcode = 0, event = 0, error = 0;
  return s.x.queryExtension(s.display, extension, &opcode, &event, &error);
}

bool ServerCanScale(const X11Scaling& s, XRenderPictFormat*& windowFormat) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  Bool sharedPixmaps = False;
  if (!ServerHas(s, "RENDER") || !ServerHas(s, "MIT-SHM")) return false;
  if (!s.x.renderQueryExtension(s.display, &eventBase, &errorBase)) return false;
  if (!s.x.shmQueryVersion(s.display, &major, &minor, &sharedPixmaps) || !sharedPixmaps ||
      s.x.shmPixmapFormat(s.display) != ZPixmap)
    return false;
  XWindowAttributes attributes{};
  if (!s.x.getWindowAttributes(s.display, s.window, &attributes) || attributes.depth != 24)
    return false;
  windowFormat = s.x.findVisualFormat(s.display, attributes.visual);
  return windowFormat && Depth24IsNativeWords(s);
}

// The window's picture went with the window when someone else destroyed it;
// an error about it until the server answered is still absorbed.
void FreeServerSide(X11Scaling& s) {
  if (s.target && !X11WindowLost()) s.x.freePicture(s.display, s.target);
  if (s.rowCopy) s.x.freeGC(s.display, s.rowCopy);
  if (s.source) s.x.freePicture(s.display, s.source);
  if (s.pixmap) s.x.freePixmap(s.display, s.pixmap);
  if (s.attached) s.x.shmDetach(s.display, &s.segment);
  // The server has let go of the memory once it answered.
  if (s.attached) s.x.sync(s.display, False);
  WatchX11Resource(0);
}

void FreeProgramSide(X11Scaling& s) {
  if (s.segment.shmaddr) shmdt(s.segment.shmaddr);
  s.segment = XShmSegmentInfo{};
  s.attached = false;
  s.pixmap = s.source = s.target = 0;
  s.rowCopy = nullptr;
  s.factor = 0;
  s.reading = 0;
  s.clipped = false;
  s.active = false;
}

// Shared memory for the screen, marked for removal at once: it goes when both
// sides let go, even when the program is killed.
bool MakeSegment(X11Scaling& s) {
  const size_t bytes = static_cast<size_t>(s.width) * s.height * 4;
  s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (s.segment.shmid < 0) return false;
  void* memory = shmat(s.segment.shmid, nullptr, 0);
  s.segment.shmaddr = memory == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(memory);
  // A pixmap on the memory is one the server could draw into: it must be
  // attached for writing, though the program only ever lets it read.
  s.segment.readOnly = False;
  if (!s.segment.shmaddr) {
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    return false;
  }
  // A server on another machine cannot attach it: that error is expected.
  BeginX11ErrorTrap();
  s.x.shmAttach(s.display, &s.segment);
  s.attached = EndX11ErrorTrap();
  shmctl(s.segment.shmid, IPC_RMID, nullptr);
  return s.attached;
}

bool MakePictures(X11Scaling& s, XRenderPictFormat* windowFormat) {
  XRenderPictFormat* sourceFormat = s.x.findStandardFormat(s.display, PictStandardRGB24);
  if (!sourceFormat) return false;
  BeginX11ErrorTrap();
  s.pixmap = s.x.shmCreatePixmap(s.display, s.window, s.segment.shmaddr, &s.segment, s.width,
                                 s.height, 24);
  s.source = s.x.createPicture(s.display, s.pixmap, sourceFormat, 0, nullptr);
  s.x.setFilter(s.display, s.source, FilterNearest, nullptr, 0);
  s.target = s.x.createPicture(s.display, s.window, windowFormat, 0, nullptr);
  XGCValues values{};
  values.graphics_exposures = False;
  s.rowCopy = s.x.createGC(s.display, s.window, GCGraphicsExposures, &values);
  if (!EndX11ErrorTrap()) return false;
  WatchX11Resource(s.target);
  return true;
}

// The source position the server samples for output pixel `i` of a screen
// scaled by `factor`, in 16.16 fixed point: the pixel's centre through the
// inverse scale (truncated to fixed point), less the server's epsilon, which
// sends a sample on a pixel boundary to the pixel before it.
int64_t SampledPosition(int64_t i, int factor) {
  const int64_t inverse = 65536 / factor;
  return ((i * 65536 + 32768) * inverse >> 16) - 1;
}

// The inverse of a factor that does not divide 65536 is a little short, and
// the error grows along the screen: the factor is used only while the first
// output pixel of the last block still samples its own screen pixel.
bool FactorExact(int factor, int extent) {
  if (factor < 1 || factor > 64 || extent < 1) return false;
  const int64_t last = extent - 1;
  return SampledPosition(last * factor, factor) >= last * 65536 &&
         SampledPosition(last * factor + factor - 1, factor) < (last + 1) * 65536;
}

// Waits, if it must, until the server has read the memory for the last frame.
// Every event and reply carries the sequence number of the last request the
// server had carried out when it sent it: a key's release or the next press,
// read since the frame was sent, already tells, and no round trip is made.
void WaitUntilRead(X11Scaling& s) {
  if (!s.reading) return;
  if (static_cast<long>(LastKnownRequestProcessed(s.display) - s.reading) < 0)
    s.x.sync(s.display, False);
  s.reading = 0;
}

void SetFactor(X11Scaling& s, int factor) {
  if (factor == s.factor) return;
  XTransform transform{};
  transform.matrix[0][0] = transform.matrix[1][1] = 65536 / factor;
  transform.matrix[2][2] = 65536;
  s.x.setTransform(s.display, s.source, &transform);
  s.factor = factor;
}

void ConvertArea(const X11Scaling& s, const uint8_t* screen,
                 const std::array<uint32_t, 256>& colours, const ColourPlanes& planes,
                 const ScreenArea& area) {
  auto* pixels = reinterpret_cast<uint32_t*>(s.segment.shmaddr);
  for (int y = area.y; y < area.y + area.height; ++y) {
    const uint8_t* from = screen + static_cast<size_t>(y) * s.width + area.x;
    uint32_t* to = pixels + static_cast<size_t>(y) * s.width + area.x;
    ConvertRow(from, to, area.width, colours, planes);
  }
}

// More clip rectangles than this (a screen of scattered changes) and the
// areas are drawn whole: the memory holds every row as the screen shows it.
constexpr size_t kMaxClipRectangles = 2048;

// Converts the rows of `area` flagged in `rows` (all of them when there are
// no flags), and adds them to the clip as window rectangles, a run of rows
// each; false when a row of the area was left out. With `copyRows` a row
// that changed alone is clipped to its first window row, and the rows below
// it go into the copies. (A run keeps its one rectangle: for each rectangle
// the server has a fixed cost about that of scaling a row.)
bool ConvertChangedRows(X11Scaling& s, const uint8_t* screen,
                        const std::array<uint32_t, 256>& colours, const ColourPlanes& planes,
                        const ScreenArea& area, std::span<const uint8_t> rows,
                        const ScreenRect& place, bool copyRows) {
  const int bottom = area.y + area.height;
  const bool flagged = rows.size() >= static_cast<size_t>(bottom);
  bool all = true;
  for (int y = area.y; y < bottom;) {
    if (flagged && !rows[y]) {
      all = false;
      ++y;
      continue;
    }
    const int top = y;
    while (y < bottom && (!flagged || rows[y])) ++y;
    ConvertArea(s, screen, colours, planes, ScreenArea{area.x, top, area.width, y - top});
    const auto left = static_cast<short>(place.x + area.x * s.factor);
    const auto first = static_cast<short>(place.y + top * s.factor);
    const auto width = static_cast<unsigned short>(area.width * s.factor);
    if (copyRows && y - top == 1) {
      s.clip.push_back(XRectangle{left, first, width, 1});
      s.copies.push_back(XRectangle{left, static_cast<short>(first + 1), width, 1});
      continue;
    }
    s.clip.push_back(
        XRectangle{left, first, width, static_cast<unsigned short>((y - top) * s.factor)});
  }
  return all;
}

// Lets the window's picture draw everywhere again.
void Unclip(X11Scaling& s) {
  if (!s.clipped) return;
  XRenderPictureAttributes none{};
  none.clip_mask = None;
  s.x.changePicture(s.display, s.target, CPClipMask, &none);
  s.clipped = false;
}

// Fills the window rows below each row the server drew alone: copy `j` moves
// the copies' clip down j - 1 rows and copies the window j rows down through
// it, so each such row lands on the row j below it and nothing else moves.
void CopyRowsDown(X11Scaling& s, int outputWidth, int outputHeight) {
  s.x.setGcClipRectangles(s.display, s.rowCopy, 0, 0, s.copies.data(),
                          static_cast<int>(s.copies.size()), Unsorted);
  for (int j = 1; j < s.factor; ++j) {
    if (j > 1) s.x.setClipOrigin(s.display, s.rowCopy, 0, j - 1);
    s.x.copyArea(s.display, s.window, s.window, s.rowCopy, 0, 0, static_cast<unsigned>(outputWidth),
                 static_cast<unsigned>(outputHeight - j), 0, j);
  }
  if (s.factor > 2) s.x.setClipOrigin(s.display, s.rowCopy, 0, 0);
}

void FillBlack(const X11Scaling& s, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const XRenderColor black{0, 0, 0, 0xFFFF};
  s.x.fillRectangle(s.display, PictOpSrc, s.target, &black, x, y, width, height);
}

}  // namespace

bool StartX11Scaling(SDL_Window* window, int width, int height) {
  X11Scaling& s = Scaling();
  if (s.active && s.width == width && s.height == height) return true;
  StopX11Scaling(false);
  if (!s.loaded) {
    s.usable = LoadFunctions(s.x);
    s.loaded = true;
  }
  SDL_SysWMinfo info;
  if (!s.usable || width <= 0 || height <= 0 || !X11WindowInfo(window, info)) return false;
  s.display = info.info.x11.display;
  s.window = info.info.x11.window;
  if (s.window != s.seenWindow) {
    // Nothing is known of a new window until the server says (when it is
    // mapped, or when that changes).
    s.seenWindow = s.window;
    s.unobscured = false;
    XWindowAttributes attributes{};
    if (s.x.getWindowAttributes(s.display, s.window, &attributes))
      s.x.selectInput(s.display, s.window, attributes.your_event_mask | VisibilityChangeMask);
  }
  s.width = width;
  s.height = height;
  XRenderPictFormat* windowFormat = nullptr;
  if (ServerCanScale(s, windowFormat) && MakeSegment(s) && MakePictures(s, windowFormat)) {
    s.active = true;
    return true;
  }
  // Some of what was asked for may not exist: the errors of freeing it are expected.
  BeginX11ErrorTrap();
  FreeServerSide(s);
  EndX11ErrorTrap();
  FreeProgramSide(s);
  return false;
}

void StopX11Scaling(bool connectionLost) {
  X11Scaling& s = Scaling();
  if (!s.active && !s.segment.shmaddr) return;
  if (!connectionLost) FreeServerSide(s);
  if (connectionLost && s.rowCopy) s.abandoned = s.rowCopy;
  FreeProgramSide(s);
}

void ForgetX11ScalingWindow() {
  X11Scaling& s = Scaling();
  s.seenWindow = 0;
  s.unobscured = false;
}

bool X11ScalingActive() {
  return Scaling().active;
}

bool X11WindowShowsWhole() {
  return Scaling().unobscured;
}

bool X11WindowStillShowsWhole(const SDL_Event& event) {
  X11Scaling& s = Scaling();
  const XEvent* event11 = X11EventOf(event);
  if (!event11) return true;
  const XEvent& x = *event11;
  if (x.type != VisibilityNotify || x.xvisibility.window != s.seenWindow || !s.seenWindow)
    return true;
  const bool was = s.unobscured;
  s.unobscured = x.xvisibility.state == VisibilityUnobscured;
  return s.unobscured || !was;
}

bool X11ScalingFits(const ScreenRect& place) {
  const X11Scaling& s = Scaling();
  if (!s.active || place.x < 0 || place.y < 0) return false;
  const int factor = place.width / s.width;
  return place.width == factor * s.width && place.height == factor * s.height &&
         FactorExact(factor, std::max(s.width, s.height));
}

void PresentX11Scaled(const uint8_t* screen, const std::array<uint32_t, 256>& colours,
                      const ScreenRect& place, int outputWidth, int outputHeight, bool whole,
                      std::span<const ScreenArea> areas, std::span<const uint8_t> rows,
                      std::vector<SDL_Rect>& sent) {
  X11Scaling& s = Scaling();
  const int factor = place.width / s.width;
  SetFactor(s, factor);
  const ScreenArea all{0, 0, s.width, s.height};
  if (whole) areas = std::span<const ScreenArea>(&all, 1);
  WaitUntilRead(s);
  s.clip.clear();
  s.copies.clear();
  SplitColours(colours, s.planes);
  const bool copyRows = !whole && factor >= 2 && s.unobscured;
  bool partial = false;
  for (const ScreenArea& area : areas)
    partial |= !ConvertChangedRows(s, screen, colours, s.planes, area, whole ? rows.first(0) : rows,
                                   place, copyRows);
  // Rows that did not change are not drawn again: the server then writes
  // only the rows that did (half of a picture at x2, with its lined look).
  // The clip's coordinates are the window's, which fit the protocol's 16 bits.
  const bool clip = partial && s.clip.size() <= kMaxClipRectangles && outputWidth <= 32767 &&
                    outputHeight <= 32767;
  if (clip) {
    s.x.setClipRectangles(s.display, s.target, 0, 0, s.clip.data(),
                          static_cast<int>(s.clip.size()));
    s.clipped = true;
  } else {
    Unclip(s);
  }
  if (whole) {
    FillBlack(s, 0, 0, outputWidth, place.y);
    FillBlack(s, 0, place.y + place.height, outputWidth, outputHeight - place.y - place.height);
    FillBlack(s, 0, place.y, place.x, place.height);
    FillBlack(s, place.x + place.width, place.y, outputWidth - place.x - place.width, place.height);
  }
  for (const ScreenArea& area : areas) {
    // The source is sampled through the transform, in the scaled screen's
    // coordinates. Unclipped, the areas are drawn whole, every window row.
    const int x = area.x * factor, y = area.y * factor;
    const SDL_Rect out{place.x + x, place.y + y, area.width * factor, area.height * factor};
    s.x.composite(s.display, PictOpSrc, s.source, 0, s.target, x, y, 0, 0, out.x, out.y,
                  static_cast<unsigned>(out.w), static_cast<unsigned>(out.h));
    if (!whole) sent.push_back(out);
  }
  if (clip && !s.copies.empty()) CopyRowsDown(s, outputWidth, outputHeight);
  if (whole) sent.push_back(SDL_Rect{0, 0, outputWidth, outputHeight});
  // Sent now, not waited for: the next frame waits if it comes before the
  // server has read the memory (WaitUntilRead).
  s.reading = NextRequest(s.display) - 1;
  s.x.flush(s.display);
}
