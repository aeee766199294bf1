// The choice of the present path from the environment and the machine.
#include "platform/sdl/sdl_present_choice.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

bool Given(const char* value) {
  return value && *value;
}

// Only ASCII letters change, so the result doesn't depend on the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

// The program's own variable outranks SDL's, and the detected GPU counts only when neither
// decides. An unknown value of the first is ignored.
PresentChoice ChoosePresentPath(const char* rendererVariable, const char* sdlRenderDriver,
                                bool gpuPresent) {
  PresentChoice choice;
  const std::string driver = Given(sdlRenderDriver) ? Lower(sdlRenderDriver) : "";
  const std::string asked = Given(rendererVariable) ? Lower(rendererVariable) : "";
  if (asked == "surface") {
    choice.forced = true;
    return choice;
  }
  if (asked == "gpu") {
    choice.path = PresentPath::Renderer;
    // A request for the GPU contradicts a software driver, so that name is dropped and SDL picks
    // one.
    choice.driver = driver == "software" ? "" : driver;
    choice.forced = true;
    return choice;
  }
  // SDL's own hint: its software renderer draws into the window surface too,
  // so the surface path serves it; any other driver is a request for it.
  if (!driver.empty()) {
    if (driver != "software") {
      choice.path = PresentPath::Renderer;
      choice.driver = driver;
      choice.forced = true;
    }
    // For "software" the choice stays unforced on the surface path, and gpuPresent is not
    // consulted.
    return choice;
  }
  if (gpuPresent) choice.path = PresentPath::Renderer;
  return choice;
}

bool GpuRenderDevicePresent() {
  const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // A value of "0" counts as not set; any other non-empty value rules the GPU out.
  if (Given(software) && std::string_view(software) != "0") return false;
  for (int node = 128; node < 136; ++node) {
    const std::string path = "/dev/dri/renderD" + std::to_string(node);
    // Existence is not enough: a node this user can't both read and write is passed over, and the
    // search goes on to the next.
    if (access(path.c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

bool IsSoftwareRasteriser(const std::string& glRenderer) {
  static constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe",
                                                                "software rasterizer", "swrast"};
  // Lowered first because the names are matched as lowercase substrings: "llvmpipe (LLVM, 256
  // bits)" matches despite the text after the name.
  const std::string lower = Lower(glRenderer);
  for (std::string_view name : kSoftware)
    if (lower.find(name) != std::string::npos) return true;
  return false;
}
