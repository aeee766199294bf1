// The display's palette: 256 entries of three 6-bit components (red, green,
// blue, 0..63), shared by the main flow and the timer tick under one lock.
#pragma once

#include <array>
#include <cstdint>
#include <span>

constexpr int kPaletteEntries = 256;
constexpr int kPaletteBytes = 3 * kPaletteEntries;
using PaletteBytes = std::array<uint8_t, kPaletteBytes>;

// Whole-palette and single-entry transfers; each takes the palette lock.
// Components are masked to 6 bits; entries past 255 are ignored.
void DacReadAll(std::span<uint8_t, kPaletteBytes> dest);
void DacWrite(int firstEntry, std::span<const uint8_t> rgb);  // rgb.size()/3 entries
void DacSetEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// Holds the palette lock for a whole read-modify-write sequence, so that the
// timer tick's swap and the main flow's transfers never interleave. The lock is
// recursive: the transfers above may be called while it is held.
struct PaletteGuard {
  PaletteGuard();
  ~PaletteGuard();
  PaletteGuard(const PaletteGuard&) = delete;
  PaletteGuard& operator=(const PaletteGuard&) = delete;
};
// True while the calling thread holds the palette lock.
bool PaletteGuardHeld();

// The standard VGA 256-colour default palette that a mode change loads.
const PaletteBytes& DefaultVgaPalette();

// Waits for the display's next frame. On the main thread this is a presentation
// point (the screen is shown if it changed); it never sleeps for a frame.
void WaitForRetrace();

// 6-bit component to the 8-bit value the display shows.
constexpr uint8_t Expand6To8(uint8_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}
