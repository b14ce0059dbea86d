// Rocket: one rocket object of a launch pad's pool: lift-off, ballistic flight, explosion.
//
// Sits on every rocket model template and every instance made from one. A launch lifts it out
// of the pad over one launch period (StartLaunch), then it takes off (Launch) in an arc towards
// the castle and explodes on its trigger meeting the "Building" layer, or 3.6 s after take-off
// wherever it is. The explosion hides `body` (the pool may reuse the object) and hits the
// current castle with damage × DamageMultiplier × (1 + RocketDamageBoost / 100).
//
// Promises:
//  - One explosion per flight: the collider is switched off and the scheduled explosion
//    cancelled by the first one; a rocket destroyed in flight (kill zone, pool emptied) never
//    explodes and deals nothing.
//  - Disabling or destroying the rocket stops its tweens and its pending explosion.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/battlefield/rocket_data.h"

namespace eng {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace game {

class Launcher;

class Rocket : public eng::Cloneable<Rocket> {
 public:
  static constexpr float kFlightTime = 3.0f;
  static constexpr float kExplodeAfter = 3.6f;
  static constexpr float kJumpPower = 20.0f;
  // End of the arc, in the pool's frame; x is the sideways spread.
  static constexpr float kTargetHeight = -35.0f;
  static constexpr float kTargetDistance = 125.0f;
  static constexpr float kFirstCastleSpread = 5.0f;
  static constexpr float kSpread = 20.0f;

  // ---- set on the template ----
  eng::GameObject* body = nullptr;
  eng::ParticleSystem* PSTrace = nullptr;
  eng::ParticleSystem* PSLaunch = nullptr;
  eng::ParticleSystem* PSExplode = nullptr;

  // ---- state ----
  bool onPod = false;
  Launcher* launcher() const { return launcher_.get(); }
  void SetLauncher(Launcher* pad);
  RocketUserData* UserData() const;
  void SetUserData(const RocketUserData* data);
  const RocketData* GameData() const;
  // Catalog position of GameData (-1: none); the pad sets it at every launch.
  void SetGameData(int catalogIndex) { gameIndex_ = catalogIndex; }
  eng::TweenHandle seqStart;
  eng::TweenHandle seqLaunch;  // declared flight group; never created
  eng::TweenHandle seqJump;
  eng::Collider* col = nullptr;

  // ---- operations ----
  void StartLaunch(bool instant);
  void Launch();
  void Explode();
  // Idle pose on the pad, effects stopped.
  void Return();
  // Stops every tween, the plate's recoil and the pending explosion.
  void Clear();

  // The damage one hit of a rocket of `damage` deals with multiplier M and percentage bonus B.
  static float HitDamage(float damage, float multiplier, float boostPercent);

  // ---- engine hooks ----
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void RemapReferences(const eng::CloneMap& map) override;

  Rocket() = default;
  // A copy is a new rocket: it shares no tweens, pad or collider with the original.
  Rocket(const Rocket& other);

 private:
  eng::Tweens& tweens();

  eng::Ref<Launcher> launcher_;
  int userIndex_ = -1;
  int gameIndex_ = -1;
};

}  // namespace game
