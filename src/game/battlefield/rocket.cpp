/*
 * Takes one rocket through a flight and deals its damage. StartLaunch resets the pose and builds
 * the lift sequence, whose last callback calls Launch; Launch replaces that sequence with the arc
 * and schedules Explode, which a trigger contact may call sooner. The collider's enabled state
 * marks a rocket in flight. Clear, run on disable and destroy, cuts this chain at whatever stage
 * it has reached.
 */
#include "game/battlefield/rocket.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/damage_pop_ups_controller.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/constants.h"
#include "game/core/game_controller.h"
#include "game/services/audio_manager.h"
#include "game/ui/ui_controller.h"

namespace game {
namespace {

constexpr float kLiftHeight = 0.7f;
constexpr float kTakeOffHeight = 1.5f;
constexpr float kInstantLift = 0.1f;
constexpr float kTurnTime = 2.5f;
const glm::vec3 kPadPose{0.0f, 1.0f, 0.0f};
const glm::vec3 kBodyStart{0.0f, -1.0f, 0.0f};
const glm::vec3 kPlateRecoil{0.0f, -1.0f, 0.0f};
constexpr float kPlateRecoilTime = 0.6f;
const glm::vec3 kFlightTurn{120.0f, 0.0f, 0.0f};

void PlaySound(const char* name) {
  if (AudioManager* am = AudioManager::Instance()) am->Play(name, 0.0f);
}

// On the window manager's pop-up layer, when the scene has one.
void ShowDamage(float damage, const glm::vec3& where) {
  UIController* ui = UIController::Instance();
  if (DamagePopUpsController* popUps = ui ? ui->DamagePopUpsController() : nullptr)
    popUps->Show(damage, where);
}

RocketManager* Manager() {
  GameController* gc = GameController::Instance();
  return gc ? gc->GetRocketManager() : nullptr;
}

void StopEffect(eng::ParticleSystem* ps) {
  if (ps) ps->Stop();
}

}  // namespace

// `onPod` and both data indexes also start at their defaults, so a copy has no record or catalog
// entry until they are set.
Rocket::Rocket(const Rocket& other)
    : Cloneable(other),
      body(other.body),
      PSTrace(other.PSTrace),
      PSLaunch(other.PSLaunch),
      PSExplode(other.PSExplode) {}

eng::Tweens& Rocket::tweens() {
  return engine().Sys<eng::Tweens>();
}

void Rocket::SetLauncher(Launcher* pad) {
  launcher_ = pad;
}

// The index is resolved on each call, so a missing manager gives null rather than a stale pointer.
RocketUserData* Rocket::UserData() const {
  RocketManager* rm = userIndex_ >= 0 ? Manager() : nullptr;
  return rm ? rm->Record(userIndex_) : nullptr;
}

// Null unassigns the record; without a manager its ID stands in for its position.
void Rocket::SetUserData(const RocketUserData* data) {
  RocketManager* rm = Manager();
  userIndex_ = !data ? -1 : (rm ? rm->IndexOf(data) : data->ID);
}

const RocketData* Rocket::GameData() const {
  RocketManager* rm = gameIndex_ >= 0 ? Manager() : nullptr;
  return rm ? rm->CatalogEntry(gameIndex_) : nullptr;
}

// Damage 10 with multiplier 2 and boost 50 gives 20 + 20 * 50 / 100 = 30.
float Rocket::HitDamage(float damage, float multiplier, float boostPercent) {
  return damage * multiplier + damage * multiplier * boostPercent / 100.0f;
}

void Rocket::Awake() {
  col = GetComponent<eng::Collider>();
}

void Rocket::OnEnable() {
  onPod = false;
}

void Rocket::OnDisable() {
  Clear();
}

void Rocket::OnDestroy() {
  Clear();
}

// Leaves tweens alone; one still running would move the rocket off this pose, which is why
// StartLaunch kills them as well.
void Rocket::Return() {
  eng::Transform* t = transform();
  t->SetLocalPosition(kPadPose);
  t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t->SetLocalScale(glm::vec3(1.0f));
  StopEffect(PSExplode);
  StopEffect(PSLaunch);
  StopEffect(PSTrace);
}

void Rocket::StartLaunch(bool instant) {
  eng::Log::Info(RocketsLog::StartLaunch, "ROCKET: Start Launch!");
  onPod = true;
  Return();
  // Explode hid the body at the end of the last flight, so a reused rocket must show it again.
  if (body) body->SetActive(true);
  eng::Transform* t = transform();
  t->SetLocalPosition(kBodyStart);
  eng::Tweens& tw = tweens();
  tw.KillTarget(t);
  tw.Kill(seqStart);

  GameController* gc = GameController::Instance();
  // A boost of zero or less counts as 1, which keeps the division below valid.
  const float boost = gc && gc->LaunchTimeBoost > 0.0f ? gc->LaunchTimeBoost : 1.0f;
  // This is the length of each of the two moves: a boost of 2 gives 0.5 s each, 1 s in all, while
  // an instant launch takes 0.2 s.
  const float d = instant ? kInstantLift : 1.0f / boost;
  // The callbacks test this reference, so one that fires after the rocket is gone does nothing.
  eng::Ref<Rocket> self = this;
  eng::Sequence seq = tw.NewSequence();
  seq.Append(tw.LocalMoveY(t, kLiftHeight, d).SetEase(eng::Ease::OutBack))
      .AppendCallback([self] {
        if (self && self->PSTrace) self->PSTrace->Play();
      })
      .Append(tw.LocalMoveY(t, kTakeOffHeight, d).SetEase(eng::Ease::InCubic))
      .AppendCallback([self] {
        if (self) self->Launch();
      });
  seq.SetLink(gameObject());
  seqStart = seq;
}

void Rocket::Launch() {
  eng::Log::Info(RocketsLog::Launch, "ROCKET: Launch!");
  if (PSTrace && !PSTrace->isPlaying()) PSTrace->Play();
  eng::Tweens& tw = tweens();
  Launcher* pad = launcher_.get();
  if (pad && pad->plate) {
    // Back to rest first, so a recoil cut short does not leave the plate offset for the next one.
    pad->plate->SetLocalPosition(glm::vec3(0.0f));
    tw.KillTarget(pad->plate);
    tw.PunchPosition(pad->plate, kPlateRecoil, kPlateRecoilTime, 1, 0.3f);
  }
  // From here on OnTriggerEnter reacts to contacts.
  if (col) col->SetEnabled(true);
  onPod = false;
  if (PSLaunch) PSLaunch->Play();
  PlaySound(Constants::SOUND_LAUNCH);

  GameController* gc = GameController::Instance();
  CastleManager* cm = gc ? gc->GetCastleManager() : nullptr;
  // Building index 0 narrows the sideways range to -5..5; otherwise, or without a castle manager,
  // it is -20..20.
  const float spread = cm && cm->BuildingIndex() == 0 ? kFirstCastleSpread : kSpread;
  const float x = engine().random().Range(-spread, spread);

  // When Launch is called early, the lift sequence must die here, or its last callback would
  // launch the rocket a second time.
  tw.Kill(seqStart);
  tw.Kill(seqLaunch);
  tw.Kill(seqJump);
  eng::Transform* t = transform();
  tw.KillTarget(t);
  seqJump =
      tw.LocalJump(t, glm::vec3(x, kTargetHeight, kTargetDistance), kJumpPower, 1, kFlightTime);
  tw.Scale(t, 1.0f, kFlightTime);
  tw.LocalRotate(t, kFlightTurn, kTurnTime).SetEase(eng::Ease::OutExpo);
  // Drops an explosion left from an earlier call, so just one is pending; it comes 0.6 s after the
  // 3 s arc ends.
  CancelInvoke();
  Invoke([this] { Explode(); }, kExplodeAfter);
}

void Rocket::Explode() {
  if (PSExplode) PSExplode->Play();
  StopEffect(PSTrace);
  eng::Tweens& tw = tweens();
  tw.Kill(seqStart);
  tw.Kill(seqJump);
  tw.KillTarget(transform());
  CancelInvoke();
  // Only `body` is switched off; deactivating the rocket's own object would run OnDisable and
  // Clear.
  if (body) body->SetActive(false);

  GameController* gc = GameController::Instance();
  const RocketData* data = GameData();
  // Without a controller or catalog entry the rocket still explodes, but deals no damage.
  if (gc && data) {
    const float damage = HitDamage(data->damage, gc->DamageMultiplier, gc->RocketDamageBoost());
    CastleManager* cm = gc->GetCastleManager();
    if (Castle* castle = cm ? cm->GetCastle() : nullptr) {
      castle->Hit(damage);
      ShowDamage(damage, transform()->position());
    }
  }
  PlaySound(Constants::SOUND_HIT);
  if (col) col->SetEnabled(false);
}

void Rocket::Clear() {
  // During teardown the tween system may already be gone; never create it from here.
  if (eng::Tweens* tw = engine().FindSys<eng::Tweens>()) {
    tw->Kill(seqStart);
    tw->Kill(seqLaunch);
    tw->Kill(seqJump);
    tw->KillTarget(transform());
    if (Launcher* pad = launcher_.get(); pad && pad->plate) {
      tw->KillTarget(pad->plate);
      pad->plate->SetLocalPosition(glm::vec3(0.0f));
    }
  }
  // Outside the tween check, so the pending explosion is dropped even when the tween system is
  // gone.
  CancelInvoke();
}

void Rocket::OnTriggerEnter(eng::Collider* other) {
  // Only a rocket in flight (collider on) explodes, and only once: Explode turns it off.
  if (!other || !col || !col->enabled()) return;
  const int buildingLayer = eng::Layers::NameToLayer("Building");
  if (buildingLayer >= 0 && other->gameObject()->layer == buildingLayer) Explode();
}

// The pad and collider are not remapped: a copy starts without them, and Awake finds its own
// collider.
void Rocket::RemapReferences(const eng::CloneMap& map) {
  map.Remap(body);
  map.Remap(PSTrace);
  map.Remap(PSLaunch);
  map.Remap(PSExplode);
}

}  // namespace game
