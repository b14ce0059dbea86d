// The hidden window a pixel-test suite draws in: opened once per suite on SDL's offscreen driver
// (unless SDL_VIDEODRIVER names another) at a fixed size, with the GL libraries pinned so that
// closing it does not unload them under the next suite, and if asked a renderer without
// multisampling, so that colours at edges are exact.
#pragma once

#include <cstdlib>

#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"

namespace platform::sdl::test {

// Leaves `window` null-or-closed (and `renderer` null) where no GL 3.3 core context can be had:
// the suite's SetUp skips then.
inline void OpenHiddenGlWindow(int width, int height, Window*& window, Renderer** renderer) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  window = new Window();
  WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.hidden = true;
  wo.vsync = false;
  if (!window->Open(wo)) return;
  PinLoadedLibraries();
  if (!renderer) return;
  *renderer = new Renderer();
  RendererOptions ro;
  ro.msaaSamples = 0;
  if (!(*renderer)->Init(ro)) {
    delete *renderer;
    *renderer = nullptr;
  }
}

inline void CloseHiddenGlWindow(Window*& window, Renderer** renderer) {
  if (renderer) {
    delete *renderer;
    *renderer = nullptr;
  }
  delete window;
  window = nullptr;
}

}  // namespace platform::sdl::test
