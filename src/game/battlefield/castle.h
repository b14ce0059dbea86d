// Castle: the target of every rocket and of the laser, fought phase by phase.
//
// `phases` are fought in order; only the current phase's object is shown. `Hit` pays the player
// one coin per point of damage (never more than the castle has left in all its phases), takes the
// damage from the current phase and carries what is left over into the next phases; a phase
// that falls shakes the castle, plays `PSExplode`, the "BigExplosion" sound and a heavy
// vibration, and the next one appears (CASTLE_NEW_PHASE [castle index, new phase]). When the last
// phase falls the castle is `destroyed`, that phase sinks into its base (CastleCollapse) and the
// castle manager ends the level, once. Every hit ends with ROCKET_IMPACT, then CASTLE_IMPACT.
//
// The colours are what the board's platform takes on while this castle stands; `monument`
// (inactive until shown) pops up in the castle's place when the next castle arrives;
// `cameraTarget` is the "CameraTarget" child the camera looks at.
//
// Bad input is logged with the tag "CASTLE: " and changes nothing: a hit of negative or
// non-numeric damage, a phase number outside the phases, a castle without phases.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "game/battlefield/castle_phase.h"

namespace game {

class Castle : public eng::Cloneable<Castle> {
 public:
  // ---- scene-set ----
  std::vector<CastlePhase*> phases;
  int currentPhase = 0;
  eng::Transform* cameraTarget = nullptr;
  eng::ParticleSystem* PSExplode = nullptr;
  eng::GameObject* monument = nullptr;
  glm::vec4 color1{1.0f};
  glm::vec4 color2{1.0f};
  glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool destroyed = false;

  // The phase being fought; null before the first SetPhase.
  CastlePhase* Phase() const { return m_phase; }

  // Puts the castle into phase `phaseNumber` with `HP` left: earlier phases at 0, later ones
  // fresh, only the current one shown. A phase number outside the phases is clamped (logged).
  void Init(int phaseNumber, float HP);
  // Shows phase `n` fresh (at its full hit points) in place of the current one.
  void SetPhase(int n);
  // Applies `dmg` points of damage (see the top of this file).
  void Hit(float dmg);

  // Sum of HP / of maxHP over all phases.
  float GetHP() const;
  float GetMaxHP() const;

  void RemapReferences(const eng::CloneMap& map) override;

 private:
  // The feedback of a falling phase: shake, explosion, sound, heavy vibration.
  void PlayPhaseFall();
  // The last phase sinks into its base (CastleCollapse), once, when the castle is brought down.
  void Collapse();

  CastlePhase* m_phase = nullptr;
  eng::TweenHandle m_shake;
  glm::vec3 m_restPosition{0.0f};  // where the castle stands when no shake moves it
};

}  // namespace game
