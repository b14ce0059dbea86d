// CameraFitter: stands on the main camera beside FOVFixer and does nothing; the views are fitted
// by FOVFixer alone. It is kept so the main camera carries the same parts on every build.
#pragma once

#include "engine/component.h"

namespace game {

class CameraFitter : public eng::Cloneable<CameraFitter> {
 public:
  void Start() override {}
};

}  // namespace game
