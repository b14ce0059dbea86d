/*
 * Turns the screen's aspect into a height change and applies it once, in Awake, to the object's
 * world position.
 */
#include "game/battlefield/platform_position_corrector.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {

// An aspect of 0.5 gives (0.5 - 0.5631313) * 35, about -2.21; the min stops wider screens from
// raising the platform.
float PlatformPositionCorrector::HeightOffset(float aspect) {
  return std::min(aspect - kReferenceAspect, 0.0f) * kDrop;
}

void PlatformPositionCorrector::Awake() {
  const eng::Screen& screen = engine().screen;
  if (screen.height <= 0 || screen.width <= 0) {
    eng::Log::Error(EffectsLog::CorrectorScreenHasNoAspect,
                    "PLATFORM POSITION CORRECTOR: screen " + std::to_string(screen.width) + "x" +
                        std::to_string(screen.height) + " has no aspect; platform left in place");
    return;
  }
  // Cast before dividing: integer division would give 0 on any portrait screen.
  const float a = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  eng::Transform& t = gameObject()->transform();
  glm::vec3 p = t.position();
  p.y += HeightOffset(a);
  t.SetPosition(p);
}

}  // namespace game
