// How the window presents the screen, chosen once at start. The window surface
// (the screen converted through the palette on the CPU) needs no GL context;
// a GPU renderer is used only where a real GPU is there or when asked for.
#pragma once

#include <string>

enum class PresentPath {
  Surface,   // the window surface, scaled and converted here
  Renderer,  // an SDL renderer with a streaming texture
};

struct PresentChoice {
  PresentPath path = PresentPath::Surface;
  // The renderer driver to ask SDL for ("" for SDL's own choice).
  std::string driver;
  // Asked for by the user: kept even when it turns out to be a software
  // rasteriser. An automatic choice falls back to the surface then.
  bool forced = false;
};

// The variable that forces a path: "surface" or "gpu".
constexpr char kRendererVariable[] = "VELONYX_RENDERER";

// `rendererVariable` is VELONYX_RENDERER, `sdlRenderDriver` SDL's own
// SDL_RENDER_DRIVER (either may be null); `gpuPresent` whether the machine
// has a GPU render device.
PresentChoice ChoosePresentPath(const char* rendererVariable, const char* sdlRenderDriver,
                                bool gpuPresent);

// Whether this machine has a GPU that a GL renderer would run on: a DRM render
// node the user may open, and Mesa not told to render in software.
bool GpuRenderDevicePresent();

// Whether a GL_RENDERER string names one of Mesa's software rasterisers.
bool IsSoftwareRasteriser(const std::string& glRenderer);
