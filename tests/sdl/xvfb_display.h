// A virtual X display for the window tests, and screenshots of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Starts Xvfb on a display number it picks itself (1280x1024, 24 bits) and
// waits until it accepts connections. Returns the display name (":N"), or an
// empty string with `error` filled when it could not start.
std::string StartXvfb(std::string& error, const std::vector<std::string>& extra = {});
void StopXvfb();
// The running Xvfb's process id (-1 when none), for tests that stop or kill it.
int XvfbPid();

// Output of a shell command (xdotool, for example), or "" when it failed.
std::string CommandOutput(const std::string& command);

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
static_assert(sizeof(Rgb) == 3, "screenshot rows are read straight into Rgb values");

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The whole root window of `display` (or only the window `window`), taken
// with xwd and ImageMagick; false with `error` filled on failure.
bool TakeScreenshot(const std::string& display, Screenshot& shot, std::string& error,
                    unsigned long window = 0);

// Bounding box of the pixels of one colour and how many there are.
struct ColourBlock {
  int left = 0, top = 0, width = 0, height = 0;
  long count = 0;
};
ColourBlock FindColour(const Screenshot& shot, Rgb colour);
