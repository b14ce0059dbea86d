// Flicker: makes a flat graphic pulse between its own colour and `targetColor`, for ever.
//
// On its first frame it takes the graphic on its object (`sr`: an Image or Text — the game's
// flat sprites are UI graphics) and starts one endless yoyo colour tween to `targetColor` over
// `time` seconds, ease InOutSine. Nothing runs per frame. The tween dies with the graphic. An
// object without a graphic is a scene error: logged, nothing pulses.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace game {

class Flicker : public eng::Cloneable<Flicker> {
 public:
  static constexpr const char* kName = "Flicker";

  eng::Ref<eng::Graphic> sr;    // taken on the first frame
  glm::vec4 targetColor{1.0f};  // scene-set
  float time = 1.0f;            // seconds of one way (scene-set)

  void Start() override;
  void RemapReferences(const eng::CloneMap& map) override { map.Remap(sr); }
};

}  // namespace game
