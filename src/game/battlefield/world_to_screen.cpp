/*
 * Convert does all the work and leaves its viewport point and result in a record in the canvas's
 * engine registry, which the two getters read back without computing anything.
 */
#include "game/battlefield/world_to_screen.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {
namespace {

struct KeptConversion {
  glm::vec2 lastViewportPos{0.0f};
  glm::vec2 lastResult{0.0f};
};

}  // namespace

glm::vec2 WorldToScreen::Convert(const glm::vec3& worldPos, const eng::Canvas* canvas) {
  if (!canvas) {
    eng::Log::Error(EffectsLog::ConvertWithoutCanvas,
                    "WORLD TO SCREEN: no canvas to convert into; centre used");
    return glm::vec2(0.0f);
  }
  eng::Camera* cam = eng::Camera::main(canvas->engine());
  if (!cam) {
    eng::Log::Error(EffectsLog::ConvertWithoutCamera,
                    "WORLD TO SCREEN: no main camera; centre used");
    return glm::vec2(0.0f);
  }
  const glm::vec3 v = cam->WorldToViewportPoint(worldPos);
  // A root canvas's rectangle is the screen in canvas units, whatever its RectTransform holds;
  // RectTransform::size() already answers that, and a bare Canvas falls back to the same.
  const eng::RectTransform* rect = canvas->GetComponent<eng::RectTransform>();
  const glm::vec2 s = rect ? rect->size() : canvas->canvasSize();
  // The record is taken from the canvas's own engine, but the getters look in the current one, so
  // they see this call only while that engine is current.
  KeptConversion& kept = canvas->engine().registry().Get<KeptConversion>();
  kept.lastViewportPos = glm::vec2(v.x, v.y);
  // With s = (1080, 1920), v = (0.75, 0.5) gives (810 - 540, 960 - 960) = (270, 0): a quarter of
  // the width right of centre, at mid height.
  kept.lastResult = glm::vec2(v.x * s.x - s.x * 0.5f, v.y * s.y - s.y * 0.5f);
  return kept.lastResult;
}

glm::vec2 WorldToScreen::LastViewportPos() {
  return eng::CurrentRegistry().Get<KeptConversion>().lastViewportPos;
}

glm::vec2 WorldToScreen::LastResult() {
  return eng::CurrentRegistry().Get<KeptConversion>().lastResult;
}

}  // namespace game
