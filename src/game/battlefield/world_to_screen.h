// WorldToScreen: turns a world position into canvas coordinates, relative to the canvas centre.
//
// Convert takes the main camera's viewport point of the position (0..1 across the view) and
// scales it by the size of the canvas's rectangle, then moves the origin to the centre:
//   result = (v.x * s.x - s.x / 2, v.y * s.y - s.y / 2)
// so the answer can go straight into the anchoredPosition of an element anchored and pivoted at
// the middle of that canvas (the tutorial's pointer over a 3D object). The last viewport point
// and the last result are kept per engine (the canvas's) and read with LastViewportPos() and
// LastResult() (main thread only).
//
// Without a canvas or a main camera there is nothing to convert against: the call logs an error,
// returns the canvas centre (0, 0) and leaves the kept values as they were.
#pragma once

#include <glm/glm.hpp>

namespace eng {
class Canvas;
}

namespace game {

class WorldToScreen {
 public:
  WorldToScreen() = delete;

  static glm::vec2 Convert(const glm::vec3& worldPos, const eng::Canvas* canvas);

  // The values the last successful Convert of the current engine kept; zero before any.
  static glm::vec2 LastViewportPos();
  static glm::vec2 LastResult();
};

}  // namespace game
