#include "platform/sdl/frame_fit.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

FrameRect FitFrame(glm::ivec2 window) {
  window = glm::max(window, glm::ivec2(1));
  // Within a pixel of a frame shape counts as that shape: 411 x 960 is 9:21 to the eye.
  FrameRect r;
  r.size = window;
  const int widest = std::max(1, static_cast<int>(std::lround(window.y * kWidestFrame)));
  const int tallest = std::max(1, static_cast<int>(std::lround(window.x / kNarrowestFrame)));
  if (widest < window.x - 1) {
    r.size.x = widest;
  } else if (tallest < window.y - 1) {
    r.size.y = tallest;
  }
  r.origin = (window - r.size) / 2;
  return r;
}

}  // namespace platform::sdl
