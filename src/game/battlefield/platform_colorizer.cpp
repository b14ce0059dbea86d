/*
 * Copies three colours of the current castle onto the platform's material when a bus event
 * arrives. Awake caches the renderer with its material and subscribes; both handlers then go
 * through LiveMaterial and CurrentCastle before they touch a colour. Fades are keyed to the
 * component itself, which is how either handler can cancel one that is still running.
 */
#include "game/battlefield/platform_colorizer.h"

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"

namespace game {

// Subscribes even without a renderer; the handlers then stop at LiveMaterial.
void PlatformColorizer::Awake() {
  m_renderer = GetComponent<eng::MeshRenderer>();
  material = m_renderer ? &m_renderer->material : nullptr;
  if (!material)
    eng::Log::Error(EffectsLog::ColorizerHasNoRenderer,
                    "PLATFORM COLORIZER: '" + gameObject()->name +
                        "' has no mesh renderer; its colours will not follow the castles");
  EventManager::StartListening(GameEvent::CASTLE_DESTROYED,
                               Listener(this, &PlatformColorizer::LerpPaint));
  EventManager::StartListening(GameEvent::CASTLE_MANAGER_INIT,
                               Listener(this, &PlatformColorizer::InstangPaint));
}

// The raw `material` pointer does not turn null when its renderer goes away, so the renderer
// reference is what gets tested.
eng::Material* PlatformColorizer::LiveMaterial() const {
  return m_renderer ? material : nullptr;
}

Castle* PlatformColorizer::CurrentCastle(const char* operation) const {
  GameController* gc = GameController::Instance();
  CastleManager* castles = gc ? gc->GetCastleManager() : nullptr;
  Castle* castle = castles ? castles->GetCastle() : nullptr;
  if (!castle)
    eng::Log::Warning(EffectsLog::ColorizerHasNoCastle,
                      std::string("PLATFORM COLORIZER: ") + operation +
                          ": there is no castle to take the colours of");
  return castle;
}

void PlatformColorizer::InstangPaint(const EventArgs* /*parameters*/) {
  eng::Material* mat = LiveMaterial();
  // Without a material the castle is not looked up, so no misleading warning about a missing
  // castle is logged.
  Castle* castle = mat ? CurrentCastle("Instant Paint") : nullptr;
  if (!castle) return;
  // A fade still running would overwrite the colours set below on its next step.
  engine().Sys<eng::Tweens>().KillTarget(this);
  mat->SetColor(eng::Material::kColor1, castle->color1);
  mat->SetColor(eng::Material::kColor2, castle->color2);
  mat->SetColor(eng::Material::kEmission, castle->emissionColor);
}

void PlatformColorizer::LerpPaint(const EventArgs* /*parameters*/) {
  eng::Material* mat = LiveMaterial();
  Castle* castle = mat ? CurrentCastle("Lerp Paint") : nullptr;
  if (!castle) return;
  eng::Tweens& tw = engine().Sys<eng::Tweens>();
  // Called once, before the three fades: they share `this` as target, so a kill inside `fade`
  // would stop the ones just started.
  tw.KillTarget(this);
  // The tweens are keyed and linked to this component; the setters also check the renderer, which
  // owns the material and could be removed on its own.
  eng::Ref<eng::MeshRenderer> renderer = m_renderer;
  // The callbacks keep `property` as a view, so it must name text that outlives the tween, such as
  // the material's constants.
  auto fade = [&](std::string_view property, const glm::vec4& to) {
    tw.Color(
          this,
          [renderer, mat, property] {
            return renderer ? mat->GetColor(property) : glm::vec4(0.0f);
          },
          [renderer, mat, property](const glm::vec4& c) {
            if (renderer) mat->SetColor(property, c);
          },
          to, kFadeDuration)
        .SetDelay(kFadeDelay);
  };
  fade(eng::Material::kColor1, castle->color1);
  fade(eng::Material::kColor2, castle->color2);
  fade(eng::Material::kEmission, castle->emissionColor);
}

}  // namespace game
