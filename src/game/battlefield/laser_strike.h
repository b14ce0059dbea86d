// LaserStrike: a tap on the castle fires a laser at the tapped point.
//
// The laser is available once the laser booster has reached level 1. A shot deals
// BASE_LASER_DAMAGE × LaserDamageBoost × DamageMultiplier (the advert damage boost) to the current
// castle, which pays the coins; it shows a beam from the pool `fxPool` turned towards the hit, the
// impact particles and the flash at the hit, plays "Zap" and "Hit", starts the cooldown and
// triggers LASER_SHOT.
//
// When a tap may fire is decided as the pointer goes down: only in the play state or in the
// tutorial's laser-shot step ("TutorialTapToLaserShotState"). The release is checked by
// CheckBuildingTap, which only the screen states that allow the laser call, every frame; so a tap
// that began with a window open never fires, even if play has resumed by its release. A release
// that misses the castle's layers, comes during the cooldown, before the laser is bought, while
// no castle stands or while the next castle is still turning into view does nothing at all: no
// sound, no event, no cooldown.
//
// The cooldown counts down every frame without a floor below 0.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace game {

class CastleManager;
class GameController;
class Pool;

class LaserStrike : public eng::Component {
 public:
  static constexpr const char* kName = "LaserStrike";
  // The tutorial step whose taps fire the laser besides the play state's.
  static constexpr const char* kTutorialShotState = "TutorialTapToLaserShotState";
  // Animator trigger of a beam effect.
  static constexpr const char* kFireTrigger = "Fire";
  // How far a tap reaches into the scene, world units.
  static constexpr float kMaxDistance = 300.0f;
  // Range of the beam's sideways start, world units either side.
  static constexpr float kBeamSpread = 15.0f;

  // ---- scene-set ----
  int buildingLayer = 0;  // layer mask the tap must hit
  eng::Ref<eng::ParticleSystem> explosionParticles;
  eng::Ref<Pool> fxPool;
  float cooldownTime = 1.0f;  // seconds
  // The hit's flash, moved to the hit and played at every shot (its EffectPulses); may be absent.
  eng::Ref<eng::GameObject> hitFlash;

  // ---- state ----
  eng::Ray ray;
  eng::RaycastHit hit;
  eng::Ref<CastleManager> castleManager;  // cached on the first frame
  glm::vec3 fxPos{0.0f};                  // local position of each beam; x drawn per shot
  float cooldownTimer = 0.0f;
  bool canStrike = false;

  // Fires when the pointer was released over the castle in this frame and the tap began where
  // the laser is allowed.
  void CheckBuildingTap();
  // One shot at `hit` (does nothing during the cooldown or before the laser is bought).
  void Shoot();

  void Start() override;
  void Update() override;

 private:
  GameController* Controller();
  CastleManager* Castles();

  eng::Ref<GameController> m_gameController;
};

}  // namespace game
