/*
 * Keeps the castle's hit points phase by phase and spreads damage over them. Init must run before
 * the first Hit, because Hit works on the current phase that SetPhase chooses. SetPhase serves
 * both the restored castle and the advance during a hit, and it always refills the phase it shows.
 * A fall goes from Hit to PlayPhaseFall, and then either to the next phase or, for the last one,
 * to Collapse and the castle manager.
 */
#include "game/battlefield/castle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/castle_collapse.h"
#include "game/battlefield/castle_manager.h"
#include "game/core/constants.h"
#include "game/core/currency.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/audio_manager.h"

namespace game {
namespace {

constexpr float kShakeSeconds = 2.0f;
constexpr float kShakeStrength = 2.0f;
constexpr int kShakeVibrato = 20;
constexpr float kShakeRandomness = 90.0f;

void Vibrate(GameController::eVibroType type) {
  if (GameController* gc = GameController::Instance()) gc->PlayVibration(type);
}

}  // namespace

void Castle::Init(int phaseNumber, float HP) {
  if (phases.empty()) {
    eng::Log::Error(CastleLog::NoPhases,
                    "CASTLE: '" + gameObject()->Path() + "' has no phases; Init does nothing");
    return;
  }
  const int last = static_cast<int>(phases.size()) - 1;
  if (phaseNumber < 0 || phaseNumber > last) {
    eng::Log::Error(CastleLog::PhaseOutOfRange,
                    "CASTLE: Init: phase " + std::to_string(phaseNumber) + " is outside 0.." +
                        std::to_string(last) + "; phase " +
                        std::to_string(std::clamp(phaseNumber, 0, last)) + " is used");
    phaseNumber = std::clamp(phaseNumber, 0, last);
  }
  currentPhase = phaseNumber;
  for (int i = 0; i <= last; ++i) {
    CastlePhase* phase = phases[i];
    if (!phase) continue;
    // Every phase is hidden first, whatever the scene left active; SetPhase then shows the one
    // that counts.
    if (phase->gameObject()->activeSelf()) phase->gameObject()->SetActive(false);
    if (i > currentPhase) phase->HP = phase->maxHP;
    if (i < currentPhase) phase->HP = 0.0f;
  }
  // Must come before the hit points are stored: SetPhase refills the phase, so a restored 30 of
  // 100 would go back to 100.
  SetPhase(currentPhase);
  // SetPhase refuses an empty entry, which leaves a castle not yet initialised without a current
  // phase.
  if (!m_phase) return;
  if (!std::isfinite(HP)) {
    eng::Log::Error(CastleLog::HitPointsNotANumber,
                    "CASTLE: Init: hit points are not a number; the phase starts fresh");
    HP = m_phase->maxHP;
  }
  m_phase->HP = HP;
}

void Castle::SetPhase(int n) {
  // All checks come before any change, so a refused number leaves the old phase shown and current.
  if (n < 0 || n >= static_cast<int>(phases.size()) || !phases[n]) {
    eng::Log::Error(CastleLog::NoSuchPhase,
                    "CASTLE: SetPhase: the castle has no phase " + std::to_string(n));
    return;
  }
  if (m_phase && m_phase->IsAlive()) m_phase->gameObject()->SetActive(false);
  m_phase = phases[n];
  m_phase->transform()->SetLocalPosition(glm::vec3(0.0f));
  m_phase->gameObject()->SetActive(true);
  m_phase->HP = m_phase->maxHP;
  currentPhase = n;
}

void Castle::Hit(float dmg) {
  if (!(dmg >= 0.0f)) {  // negative or NaN: would take coins or heal the castle
    eng::Log::Error(CastleLog::DamageNotPositive, "CASTLE: Hit: damage " + std::to_string(dmg) +
                                                      " is not a positive amount; "
                                                      "the hit is ignored");
    return;
  }
  if (!m_phase) {
    eng::Log::Error(CastleLog::HitBeforeInit,
                    "CASTLE: Hit: '" + gameObject()->Path() +
                        "' has no current phase (not initialised); the hit is ignored");
    return;
  }
  GameController* gc = GameController::Instance();
  // Paid before the loop, while GetHP still counts what the hit is about to take. With 50 points
  // left in all phases, a hit of 80 pays 50 coins.
  if (gc) gc->SetCoins(AddCoins(gc->Coins(), std::min(GetHP(), dmg)));

  const int last = static_cast<int>(phases.size()) - 1;
  float rest = 0.0f;
  do {
    // With 30 left in this phase and 50 and 80 in the next two, a hit of 100 leaves −70, so 70
    // goes on; the second phase leaves −20, so 20 goes on; the third ends at 60 and the loop
    // stops. The light vibration is asked for on each of the three passes.
    rest = m_phase->HP - dmg;
    m_phase->HP = rest;
    Vibrate(GameController::eVibroType::Light);
    // Exactly 0 is a fall too: the next phase appears at full hit points, and the loop ends
    // because nothing is left over.
    if (m_phase->HP <= 0.0f) {
      m_phase->HP = 0.0f;
      PlayPhaseFall();
      if (currentPhase >= last) {
        // A hit on a castle already down comes here again and replays the fall feedback, but the
        // collapse and the win dialog are not repeated.
        if (!destroyed) {
          // Set first: a listener of what ShowWinDialog starts must already see the castle down.
          destroyed = true;
          Collapse();
          if (CastleManager* cm = gc ? gc->GetCastleManager() : nullptr)
            cm->ShowWinDialog();
          else
            eng::Log::Error(CastleLog::NoCastleManager,
                            "CASTLE: the last phase fell but there is no castle manager");
        }
        // Damage left over after the last phase is dropped.
        break;
      }
      SetPhase(currentPhase + 1);
      CastleManager* cm = gc ? gc->GetCastleManager() : nullptr;
      // Sent after SetPhase, so `currentPhase` is already the new one: leaving phase 0 of building
      // 3 sends "3" and "1".
      EventManager::TriggerEvent(
          GameEvent::CASTLE_NEW_PHASE,
          EventArgs{std::to_string(cm ? cm->BuildingIndex() : 0), std::to_string(currentPhase)});
    }
    dmg = -rest;
  } while (rest < 0.0f);

  // Outside the loop, so one hit sends each event once however many phases it brought down.
  EventManager::TriggerEvent(GameEvent::ROCKET_IMPACT);
  EventManager::TriggerEvent(GameEvent::CASTLE_IMPACT);
}

// Runs once per fallen phase, so a hit through several phases restarts the shake each time within
// one call.
void Castle::PlayPhaseFall() {
  // A shake reads its start where the castle is; starting one while another has the castle
  // off its place would make the castle wander. Put it back before each new shake.
  auto& tweens = engine().Sys<eng::Tweens>();
  if (tweens.IsActive(m_shake)) {
    tweens.Kill(m_shake);
    transform()->SetLocalPosition(m_restPosition);
  } else {
    // The rest position is read only when no shake is active; during one it would record a
    // displaced castle.
    m_restPosition = transform()->localPosition();
  }
  m_shake = tweens.ShakePosition(transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                                 kShakeRandomness, /*snapping=*/false, /*fadeOut=*/true);
  if (PSExplode) PSExplode->Play();
  if (AudioManager* am = AudioManager::Instance()) am->Play(Constants::SOUND_BIG_EXPLOSION, 0.0f);
  Vibrate(GameController::eVibroType::Heavy);
}

void Castle::Collapse() {
  auto* fall = GetComponent<CastleCollapse>();
  if (!fall) fall = gameObject()->AddComponent<CastleCollapse>();
  // Hit never moves past the last phase, so `m_phase` is still the one that just fell.
  fall->Play(m_phase->transform());
}

// Fallen phases hold 0 and later ones their full points, so the plain sum is what the castle has
// left.
float Castle::GetHP() const {
  float total = 0.0f;
  for (const CastlePhase* phase : phases)
    if (phase) total += phase->HP;
  return total;
}

float Castle::GetMaxHP() const {
  float total = 0.0f;
  for (const CastlePhase* phase : phases)
    if (phase) total += phase->maxHP;
  return total;
}

// A cloned castle must point at its own phases; otherwise hitting the clone would take hit points
// from the source.
void Castle::RemapReferences(const eng::CloneMap& map) {
  for (CastlePhase*& phase : phases) map.Remap(phase);
  map.Remap(cameraTarget);
  map.Remap(PSExplode);
  map.Remap(monument);
  map.Remap(m_phase);
}

}  // namespace game
