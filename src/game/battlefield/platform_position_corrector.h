// PlatformPositionCorrector: lowers the board's platform on screens narrower than the layout's.
//
// At creation, with a = screen width / height, the object's world height becomes
// y + min(a - kReferenceAspect, 0) * kDrop: a 9:16 screen lowers it by about 0.022, a 9:19.5
// screen by about 3.56, and wider screens leave it where it is; x and z never change. The screen
// is read once: a later resize does not move it again. An empty screen (height 0) is logged and
// changes nothing.
#pragma once

#include "engine/component.h"

namespace game {

class PlatformPositionCorrector : public eng::Cloneable<PlatformPositionCorrector> {
 public:
  static constexpr const char* kName = "PlatformPositionCorrector";
  static constexpr float kReferenceAspect = 0.5631313f;
  static constexpr float kDrop = 35.0f;  // world units per unit of aspect below the reference

  // The height change for a screen of this aspect (0 or negative).
  static float HeightOffset(float aspect);

  void Awake() override;
};

}  // namespace game
