// The display's palette registers, guarded by one recursive lock shared by the
// main flow and the timer tick.
#include "platform/palette.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/backend.h"

namespace {

struct PaletteState {
  std::recursive_mutex lock;
  PaletteBytes dac{};
};

PaletteState& Palette() {
  static PaletteState state;
  return state;
}

// The thread that runs the program: only it presents the screen.
const std::thread::id mainThread = std::this_thread::get_id();
thread_local int guardDepth = 0;
// A change made off the main thread inside a guard: the main thread is woken
// once, when the outermost guard is released, rather than for every entry.
thread_local bool wakePending = false;

void AfterPaletteChange() {
  MarkPaletteDirty();
  if (std::this_thread::get_id() == mainThread) return;
  if (guardDepth > 0)
    wakePending = true;
  else
    BackendWake();
}

// The levels of one hue/saturation/value block of the default palette, from the
// least to the most intense component.
struct HueLevels {
  uint8_t level[5];
};

// Writes 24 entries cycling through the hues: blue, magenta, red, yellow, green,
// cyan and back, each transition in four steps.
void FillHueBlock(PaletteBytes& p, int first, const HueLevels& h) {
  const uint8_t lo = h.level[0], hi = h.level[4];
  for (int step = 0; step < 24; ++step) {
    int phase = step / 4, k = step % 4;
    uint8_t up = h.level[k], down = h.level[4 - k];
    uint8_t r = lo, g = lo, b = lo;
    // clang-format off
    switch (phase) {
      case 0: r = up;   g = lo;   b = hi;   break;  // blue -> magenta
      case 1: r = hi;   g = lo;   b = down; break;  // magenta -> red
      case 2: r = hi;   g = up;   b = lo;   break;  // red -> yellow
      case 3: r = down; g = hi;   b = lo;   break;  // yellow -> green
      case 4: r = lo;   g = hi;   b = up;   break;  // green -> cyan
      case 5: r = lo;   g = down; b = hi;   break;  // cyan -> blue
    }
    // clang-format on
    int e = 3 * (first + step);
    p[e] = r;
    p[e + 1] = g;
    p[e + 2] = b;
  }
}

PaletteBytes MakeDefaultVgaPalette() {
  PaletteBytes p{};
  // clang-format off
  static constexpr uint8_t kEga[16][3] = {
      { 0,  0,  0}, { 0,  0, 42}, { 0, 42,  0}, { 0, 42, 42},
      {42,  0,  0}, {42,  0, 42}, {42, 21,  0}, {42, 42, 42},
      {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  static constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  // Three values (high, medium, low), each in three saturations.
  static constexpr HueLevels kBlocks[9] = {
      {{ 0, 16, 31, 47, 63}}, {{31, 39, 47, 55, 63}}, {{45, 49, 54, 58, 63}},
      {{ 0,  7, 14, 21, 28}}, {{14, 17, 21, 24, 28}}, {{20, 22, 24, 26, 28}},
      {{ 0,  4,  8, 12, 16}}, {{ 8, 10, 12, 14, 16}}, {{11, 12, 13, 15, 16}}};
  // clang-format on
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) p[3 * i + c] = kEga[i][c];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) p[3 * (16 + i) + c] = kGreys[i];
  for (int b = 0; b < 9; ++b) FillHueBlock(p, 32 + 24 * b, kBlocks[b]);
  // Entries 248..255 stay black.
  return p;
}

}  // namespace

PaletteGuard::PaletteGuard() {
  Palette().lock.lock();
  ++guardDepth;
}

PaletteGuard::~PaletteGuard() {
  --guardDepth;
  Palette().lock.unlock();
  if (guardDepth == 0 && wakePending) {
    wakePending = false;
    BackendWake();
  }
}

bool PaletteGuardHeld() {
  return guardDepth > 0;
}

void DacReadAll(std::span<uint8_t, kPaletteBytes> dest) {
  PaletteGuard guard;
  std::copy(Palette().dac.begin(), Palette().dac.end(), dest.begin());
}

void DacWrite(int firstEntry, std::span<const uint8_t> rgb) {
  if (firstEntry < 0 || firstEntry >= kPaletteEntries) return;
  {
    PaletteGuard guard;
    PaletteBytes& dac = Palette().dac;
    const size_t start = static_cast<size_t>(firstEntry) * 3;
    const size_t count = std::min(rgb.size(), dac.size() - start);
    for (size_t i = 0; i < count; ++i) dac[start + i] = rgb[i] & 63;
  }
  AfterPaletteChange();
}

void DacSetEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  const uint8_t rgb[3] = {red, green, blue};
  DacWrite(index, rgb);
}

const PaletteBytes& DefaultVgaPalette() {
  static const PaletteBytes palette = MakeDefaultVgaPalette();
  return palette;
}

void WaitForRetrace() {
  // Inside a palette transfer the half-written palette is not shown; off the
  // main thread there is nothing to present.
  if (std::this_thread::get_id() == mainThread && guardDepth == 0) BackendPresent();
}
