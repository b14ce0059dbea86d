/*
 * Starts a single endless colour tween on the object's graphic and leaves all later work to the
 * tween system.
 */
#include "game/battlefield/flicker.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {

void Flicker::Start() {
  sr = GetComponent<eng::Graphic>();
  eng::Graphic* graphic = sr.get();
  if (!graphic) {
    eng::Log::Error(EffectsLog::FlickerHasNoGraphic,
                    "FLICKER: '" + gameObject()->name + "' has no graphic to pulse");
    return;
  }
  // With a time of 1 s the colour reaches the target after 1 s and is back after 2 s.
  engine()
      .Sys<eng::Tweens>()
      .Color(
          graphic, [graphic] { return graphic->color; },
          [graphic](const glm::vec4& c) { graphic->color = c; }, targetColor, time)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetEase(eng::Ease::InOutSine);
}

}  // namespace game
