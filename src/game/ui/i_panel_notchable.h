// IPanelNotchable: a UI panel that lays itself out for the screen's safe area.
//
// UICanvasSafeArea finds these among its descendants once, at creation, and hands each of them
// every new safe area. The rectangle is in screen pixels: x and y of the lower-left corner,
// width and height, origin at the screen's lower left.
#pragma once

#include "engine/engine.h"

namespace game {

class IPanelNotchable {
 public:
  virtual ~IPanelNotchable() = default;
  virtual void ApplySafeArea(const eng::Rect& area) = 0;
};

}  // namespace game
