#include "game/battlefield/laser_strike.h"

#include <string_view>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "game/battlefield/booster_data.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/damage_pop_ups_controller.h"
#include "game/battlefield/effect_pulse.h"
#include "game/battlefield/pool.h"
#include "game/core/constants.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/game_play_state.h"
#include "game/services/audio_manager.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {
// Beams turn towards the hit with the world's forward axis as their up direction.
constexpr glm::vec3 kBeamUp{0.0f, 0.0f, 1.0f};
}  // namespace

GameController* LaserStrike::Controller() {
  if (!m_gameController) m_gameController = GameController::Instance();
  return m_gameController.get();
}

CastleManager* LaserStrike::Castles() {
  // Normally cached on the first frame; a shot before that still finds the manager.
  if (!castleManager) {
    if (GameController* gc = Controller()) castleManager = gc->GetCastleManager();
  }
  return castleManager.get();
}

void LaserStrike::Start() {
  if (GameController* gc = Controller()) castleManager = gc->GetCastleManager();
}

void LaserStrike::Update() {
  cooldownTimer -= engine().time().deltaTime;
  const eng::Input* input = engine().FindSys<eng::Input>();
  if (input && input->GetPointerDown()) {
    GameController* gc = Controller();
    canStrike = gc && (gc->IsCurrent<GamePlayState>() ||
                       std::string_view(gc->GetCurrentStateName()) == kTutorialShotState);
  }
}

void LaserStrike::CheckBuildingTap() {
  const eng::Input* input = engine().FindSys<eng::Input>();
  if (!input || !input->GetPointerUp() || !canStrike) return;
  eng::Camera* cam = eng::Camera::main(engine());
  if (!cam) return;
  ray = cam->ScreenPointToRay(input->PointerPosition());
  eng::RaycastHit found;
  if (!engine().Sys<eng::Physics>().Raycast(ray, kMaxDistance, buildingLayer, found)) return;
  // Written only after a successful raycast, so a tap that misses leaves the previous hit
  // untouched.
  hit = found;
  CastleManager* castles = Castles();
  // Shoot checks the castle again, since it is public and can be reached without this test.
  if (castles && castles->GetCastle()) Shoot();
}

void LaserStrike::Shoot() {
  if (cooldownTimer > 0.0f) return;
  GameController* gc = Controller();
  if (!gc) return;
  BoosterManager* boosters = gc->GetBoosterManager();
  if (!boosters || boosters->getBosterLevel(BoostersType::Laser) < 1) return;
  CastleManager* castles = Castles();
  Castle* castle = castles ? castles->GetCastle() : nullptr;
  if (!castle) return;  // nothing to shoot at during the first load
  // During the change-over the castle is the incoming one, turning into view: like the pads, the
  // laser waits for it. A hit then could bring it down before it stands, and its level-complete
  // window would ask for the next castle while this change-over still runs (a dead end).
  if (castles->IsChanging()) return;

  const float damage = LaserShotDamage(gc->GetGameSettings().BASE_LASER_DAMAGE,
                                       gc->LaserDamageBoost(), gc->DamageMultiplier);

  if (eng::GameObject* beam = fxPool ? fxPool->GetObject() : nullptr) {
    fxPos.x = engine().random().Range(-kBeamSpread, kBeamSpread);
    beam->transform().SetLocalPosition(fxPos);
    beam->transform().LookAt(hit.point, kBeamUp);
    if (eng::Animator* animator = beam->GetComponentInChildren<eng::Animator>())
      animator->SetTrigger(kFireTrigger);
  }
  if (explosionParticles) {
    explosionParticles->transform()->SetPosition(hit.point);
    explosionParticles->Play();
  }
  if (hitFlash) {
    hitFlash->transform().SetPosition(hit.point);
    EffectPulse::PlayAll(hitFlash.get());
  }

  castle->Hit(damage);
  if (UIController* ui = UIController::Instance()) {
    if (DamagePopUpsController* popUps = ui->DamagePopUpsController())
      popUps->Show(damage, hit.point);
  }

  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play(Constants::SOUND_ZAP, 0.0f);
    audio->Play(Constants::SOUND_HIT, 0.0f);
  }
  cooldownTimer = cooldownTime;
  EventManager::TriggerEvent(GameEvent::LASER_SHOT);
}

}  // namespace game
