/*
 * Drives a timed scale and fade on an object and the meshes below it. Starting a pulse rewinds a
 * clock that each frame advances, and one shared step turns that clock into a scale and colours.
 * The colours are computed from a stored copy of each mesh's own, so repeated pulses don't darken
 * them.
 */
#include "game/battlefield/effect_pulse.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace game {

namespace {
// Frame times that sum to `duration` end the pulse on the frame that completes the sum.
constexpr float kTimeSlack = 1e-5f;

float Fraction(float seconds, float duration) {
  // The negated test also catches NaN; such a duration counts as already finished.
  if (!(duration > 0.0f)) return 1.0f;
  return std::clamp(seconds / duration, 0.0f, 1.0f);
}
}  // namespace

void EffectPulse::PlayAll(eng::GameObject* root) {
  if (!root) return;
  for (EffectPulse* pulse : root->GetComponentsInChildren<EffectPulse>(true)) pulse->Play();
}

glm::vec3 EffectPulse::ScaleAt(float seconds) const {
  const float t = Fraction(seconds, duration);
  const float u = 1.0f - t;
  // Halfway through, the early curve has covered 0.875 of the change and the late one 0.125.
  const float eased = scaleLate ? t * t * t : 1.0f - u * u * u;
  return fromScale + (toScale - fromScale) * eased;
}

float EffectPulse::AlphaAt(float seconds) const {
  const float u = Fraction(seconds, duration);
  // Squaring holds the start: halfway, a fade from 1 to 0 still gives 0.75.
  return fromAlpha + (toAlpha - fromAlpha) * u * u;
}

void EffectPulse::Play() {
  if (!gameObject()->activeSelf()) {
    gameObject()->SetActive(true);  // OnEnable restarts it when it plays on enable
    if (playOnEnable) return;
  }
  Restart();
}

void EffectPulse::OnEnable() {
  if (playOnEnable) Restart();
}

void EffectPulse::Restart() {
  elapsed_.value = 0.0f;
  playing_.value = true;
  Apply();
}

void EffectPulse::Update() {
  if (!playing_.value) return;
  elapsed_.value += engine().time().deltaTime;
  if (elapsed_.value + kTimeSlack >= duration) {
    // Landing exactly on the duration makes the last Apply draw the end values.
    elapsed_.value = duration;
    playing_.value = false;
    Apply();
    if (deactivateAtEnd) gameObject()->SetActive(false);
    return;
  }
  Apply();
}

void EffectPulse::TakeLooks() {
  looksTaken_.value = true;
  for (eng::MeshRenderer* mesh : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    Look look;
    look.mesh = mesh;
    look.color1 = mesh->material.color1();
    look.gradient = mesh->material.hasGradient();
    look.color2 = mesh->material.color2();
    look.emission = mesh->material.emission();
    looks_.value.push_back(look);
  }
}

void EffectPulse::Apply() {
  // The looks must be read before the first write, or faded colours would be taken for the mesh's
  // own.
  if (!looksTaken_.value) TakeLooks();
  transform()->SetLocalScale(ScaleAt(elapsed_.value));
  const float a = std::clamp(AlphaAt(elapsed_.value), 0.0f, 1.0f);
  for (const Look& look : looks_.value) {
    if (!look.mesh) continue;
    eng::Material& m = look.mesh->material;
    m.SetColor(eng::Material::kColor1, {glm::vec3(look.color1), look.color1.a * a});
    if (look.gradient)
      m.SetColor(eng::Material::kColor2, {glm::vec3(look.color2), look.color2.a * a});
    // Glow is dimmed through its RGB, leaving the emission alpha as it was.
    m.SetColor(eng::Material::kEmission, {glm::vec3(look.emission) * a, look.emission.a});
  }
}

}  // namespace game
