/*
 * Brings level scenes in one after another, takes the castle out of the loaded scene and puts it
 * into the fight. Two paths share LoadLevel and TakeCastle: Init ends in InitialLevelLoaded, which
 * restores the saved state, and NextCastle ends in NextLevelLoaded, which starts the turn that
 * EndTransition completes. buildingIndex moves on when a change is requested, but m_castle follows
 * when the scene has arrived, so the two do not match in between. m_loading covers that first
 * stretch and m_isChanging the turn after it.
 */
#include "game/battlefield/castle_manager.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/castle_data.h"
#include "game/battlefield/castle_scene_readers.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/ui_controller.h"

namespace game {
namespace {

constexpr float kMonumentRise = 0.5f;
// The x stretch starts late and ends last, at 0.3 + 0.5 = 0.8 s. That is still before the
// environment begins to turn at kTurnDelay (1 s), so the monument stands complete before it is
// carried away.
constexpr float kMonumentScaleXDelay = 0.3f;

}  // namespace

void CastleManager::Awake() {
  // Level scenes can only build castles once the reader is known; registering here keeps that
  // true for every scene that has a castle manager, whoever built it.
  RegisterCastleReaders();
}

// Takes just the castle number from loadedData; the phase and hit points are read in
// InitialLevelLoaded, so the record must stay as loaded until the scene has arrived. Without a
// game controller castle 0 is loaded.
void CastleManager::Init() {
  GameController* gc = GameController::Instance();
  int saved = gc ? gc->loadedData.castleLevel : 0;
  if (saved < 0 || saved >= kLevelSceneCount) {
    eng::Log::Warning(CastleLog::SavedCastleOutOfRange,
                      "CASTLE MANAGER: the saved castle " + std::to_string(saved) +
                          " is outside 0.." + std::to_string(kLevelSceneCount - 1) +
                          "; castle 0 is loaded");
    saved = 0;
  }
  if (!enviro)
    eng::Log::Error(CastleLog::NoEnvironment,
                    "CASTLE MANAGER: no environment node (enviro) is set; castles stay where "
                    "their scene puts them and the change of castle does not turn");
  // Set before the request because InitialLevelLoaded is not told the level and takes it from this
  // member.
  buildingIndex = saved;
  LoadLevel(buildingIndex, [this](const eng::SceneOperation& op) { InitialLevelLoaded(op); });
}

void CastleManager::LoadLevel(int level, LoadCallback callback) {
  eng::Log::Info(CastleLog::LoadingLevel, "LOADING LEVEL");
  m_loading = true;
  // The operation handle is only known once the request returns; the completion (next frame at
  // the earliest) reads it from this holder.
  auto holder = std::make_shared<std::shared_ptr<const eng::SceneOperation>>();
  // The load can outlast the manager. The callbacks passed in capture a bare `this`, so they may
  // run only after this reference has been found alive.
  eng::Ref<CastleManager> self(this);
  *holder = engine().Sys<eng::SceneManager>().LoadSceneAsync(
      LevelSceneName(level), /*additive=*/true, [self, holder, cb = std::move(callback)] {
        CastleManager* manager = self.get();
        if (!manager) return;
        // Cleared before the callback runs, so that code reached from it, such as CastleToSave, no
        // longer takes the scene for one still on its way.
        manager->m_loading = false;
        if (cb && *holder) cb(**holder);
      });
}

// Callers must go by the returned castle, not by `base`: the base is already set when the castle
// below it turns out to be missing. On null they return early and m_castle keeps what it had.
Castle* CastleManager::TakeCastle(int level, eng::GameObject*& base) {
  const std::string scene = LevelSceneName(level);
  base = engine().Sys<eng::SceneManager>().FindRoot(scene, kCylinderBaseName);
  if (!base) {
    eng::Log::Error(CastleLog::SceneHasNoBase, "CASTLE MANAGER: scene '" + scene +
                                                   "' has no root object \"" + kCylinderBaseName +
                                                   "\"; there is no castle to fight");
    return nullptr;
  }
  eng::Transform* building = base->transform().Find(kBuildingName);
  Castle* castle = building ? building->gameObject()->GetComponent<Castle>() : nullptr;
  // Refusing a castle without phases here is what lets both callers index phases[0] and compute
  // the last phase without a check of their own.
  if (!castle || castle->phases.empty()) {
    eng::Log::Error(CastleLog::SceneHasNoCastle,
                    "CASTLE MANAGER: scene '" + scene + "': \"" + kCylinderBaseName + "/" +
                        kBuildingName +
                        "\" carries no castle with phases; there is no castle to fight");
    return nullptr;
  }
  return castle;
}

// Corrects the saved values in a fixed order: the phase first, because the upper limit for the hit
// points is looked up through it. The castle gets its Init after both are in range.
void CastleManager::InitialLevelLoaded(const eng::SceneOperation& /*operation*/) {
  eng::Log::Info(CastleLog::InitLevelLoaded,
                 "CASTLE MANAGER: Init Level Loaded " + std::to_string(buildingIndex));
  eng::GameObject* base = nullptr;
  Castle* castle = TakeCastle(buildingIndex, base);
  if (!castle) return;
  base->transform().SetParent(enviro, /*worldPositionStays=*/true);
  prevCastle = m_castle;
  m_castle = castle;

  GameController* gc = GameController::Instance();
  int phase = gc ? gc->loadedData.castlePhase : 0;
  float hp = gc ? gc->loadedData.castleHP : 0.0f;
  const int last = static_cast<int>(castle->phases.size()) - 1;
  if (phase < 0 || phase > last) {
    eng::Log::Warning(CastleLog::SavedPhaseOutOfRange,
                      "CASTLE MANAGER: the saved phase " + std::to_string(phase) +
                          " is outside 0.." + std::to_string(last) + " of castle " +
                          std::to_string(buildingIndex) + "; it is clamped");
    // With three phases `last` is 2, so a saved 5 becomes 2 and a saved -1 becomes 0.
    phase = phase < 0 ? 0 : last;
  }
  // The finite test is needed besides the sign test: a NaN compares false with everything and
  // would pass `hp < 0` unnoticed.
  if (!std::isfinite(hp) || hp < 0.0f) {
    eng::Log::Warning(CastleLog::SavedHitPointsNotPositive,
                      "CASTLE MANAGER: the saved hit points are not a positive amount; the "
                      "castle starts fresh");
    hp = 0.0f;
  }
  if (hp > 0.0f && castle->phases[phase] && hp > castle->phases[phase]->maxHP) {
    eng::Log::Warning(CastleLog::SavedHitPointsTooHigh,
                      "CASTLE MANAGER: the saved hit points " + std::to_string(hp) +
                          " exceed phase " + std::to_string(phase) + "'s " +
                          std::to_string(castle->phases[phase]->maxHP) + "; they are clamped");
    // A saved 120 in a phase of at most 100 continues at 100; this can happen when the scene's
    // numbers are lowered after the save.
    hp = castle->phases[phase]->maxHP;
  }
  if (!(hp > 0.0f)) hp = castle->phases[0] ? castle->phases[0]->maxHP : 0.0f;
  castle->Init(phase, hp);
  // Sent last, when GetCastle() already returns the castle in its restored phase.
  EventManager::TriggerEvent(GameEvent::CASTLE_MANAGER_INIT);
}

// The order of the tests matters: m_loading is asked before `destroyed`, because during a load the
// beaten castle is still the current one and buildingIndex has already advanced. Testing
// `destroyed` first would advance twice and skip a castle.
CastleManager::SavedCastle CastleManager::CastleToSave() const {
  const Castle* castle = m_castle.get();
  if (!castle) return {buildingIndex, 0, 0.0f};
  // NextCastle has already moved buildingIndex on while the old castle waits for the new scene.
  if (m_loading) return {buildingIndex, 0, 0.0f};
  // Here the index has not advanced yet, so it is done for the save: a beaten castle 7 is recorded
  // as castle 0, phase 0, with 0 hit points.
  if (castle->destroyed) return {NextBuildingIndex(buildingIndex), 0, 0.0f};
  return {buildingIndex, castle->currentPhase, castle->Phase() ? castle->Phase()->HP : 0.0f};
}

void CastleManager::NextCastle() {
  if (m_loading || m_isChanging) {
    eng::Log::Warning(CastleLog::NextCastleRefused,
                      "CASTLE MANAGER: Next Castle refused: a change of castle is under way");
    return;
  }
  eng::Log::Info(CastleLog::NextCastle, "CASTLE MANAGER: Next Castle!");
  // Kept before buildingIndex moves on, since EndTransition needs the old number to unload the old
  // scene. From castle 7 this leaves 7 here and 0 in buildingIndex.
  prevBuildingIndex = buildingIndex;
  buildingIndex = NextBuildingIndex(buildingIndex);
  LoadLevel(buildingIndex, [this](const eng::SceneOperation& op) { NextLevelLoaded(op); });
  if (GameController* gc = GameController::Instance()) gc->ClearLaunchers();
}

void CastleManager::NextLevelLoaded(const eng::SceneOperation& /*operation*/) {
  eng::Log::Info(CastleLog::NextLevelLoaded,
                 "CASTLE MANAGER: Next Level Loaded " + std::to_string(buildingIndex));
  eng::GameObject* base = nullptr;
  Castle* castle = TakeCastle(buildingIndex, base);
  if (!castle) return;
  // A quarter turn away, out of view; the turn of the environment brings it up.
  base->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  // Parented after the rotation and with the world pose kept, so the 90 degrees count in the
  // world, whatever turns the environment has already made. Its relative turn of -90 degrees about
  // the same axis then brings the castle upright.
  base->transform().SetParent(enviro, /*worldPositionStays=*/true);
  // The old castle has to be kept before m_castle is overwritten: PopUpMonument raises its
  // monument and EndTransition destroys it through this reference.
  prevCastle = m_castle;
  m_castle = castle;
  castle->Init(0, castle->phases[0] ? castle->phases[0]->maxHP : 0.0f);
  TransitionToNextCastle();
}

void CastleManager::TransitionToNextCastle() {
  eng::Log::Info(CastleLog::TransitionStarted, "TRANSITION STARTED");
  EventManager::TriggerEvent(GameEvent::CASTLE_IMPACT);
  EventManager::TriggerEvent(GameEvent::CASTLE_DESTROYED);
  if (Castle* castle = m_castle.get()) castle->gameObject()->SetActive(true);
  m_isChanging = true;

  if (enviro) {
    eng::Ref<CastleManager> self(this);
    // The turn is relative, so successive changes add up: the first goes from 0 to -90 degrees,
    // the second from -90 to -180. With an absolute target the environment would stand still from
    // the second change on.
    m_turn = engine()
                 .Sys<eng::Tweens>()
                 .LocalRotate(enviro, glm::vec3(-90.0f, 0.0f, 0.0f), kTurnDuration)
                 .SetRelative()
                 .SetDelay(kTurnDelay)
                 .SetEase(eng::Ease::InOutExpo)
                 .OnComplete([self] {
                   if (CastleManager* manager = self.get()) manager->EndTransition();
                 });
  } else {
    // Nothing to turn; the change-over still takes its time, so everything waiting on it
    // behaves as usual.
    Invoke([this] { EndTransition(); }, kTurnDelay + kTurnDuration);
  }
  // The monument hangs under the old castle's base, so it turns out of view together with it.
  // Without a previous castle the call does nothing.
  PopUpMonument(prevCastle.get());
}

void CastleManager::EndTransition() {
  EventManager::TriggerEvent(GameEvent::NEW_CASTLE);
  m_isChanging = false;
  if (Castle* old = prevCastle.get()) {
    // The base is destroyed rather than the castle alone, because the monument is the castle's
    // sibling under that base and would otherwise be left standing.
    eng::Transform* parent = old->transform()->parent();
    engine().Destroy(parent ? parent->gameObject() : old->gameObject());
  }
  engine().Sys<eng::SceneManager>().UnloadScene(LevelSceneName(prevBuildingIndex));
  ShowBuildingHP();
}

void CastleManager::PopUpMonument(Castle* castle) {
  if (!castle || !castle->monument) return;
  eng::Transform* t = &castle->monument->transform();
  castle->monument->SetActive(true);
  // Starts flat and at the base's origin. The MoveY below aims at a world height, not a local one,
  // which works because the rise is over before the base starts to turn.
  t->SetLocalPosition(glm::vec3(0.0f));
  t->SetLocalScale(glm::vec3(0.0f));
  auto& tw = engine().Sys<eng::Tweens>();
  tw.NewSequence()
      .Append(tw.MoveY(t, kMonumentHeight, kMonumentRise).SetEase(eng::Ease::OutBounce))
      .Join(tw.ScaleX(t, 1.0f, kMonumentRise)
                .SetDelay(kMonumentScaleXDelay)
                .SetEase(eng::Ease::OutBounce))
      .Join(tw.ScaleZ(t, 1.0f, kMonumentRise).SetEase(eng::Ease::OutBounce))
      .Join(tw.ScaleY(t, 1.0f, kMonumentRise).SetEase(eng::Ease::OutBounce));
}

// The castle must be marked destroyed before this is called; CastleToSave moves on to the next
// castle by that mark.
void CastleManager::ShowWinDialog() {
  eng::Log::Info(CastleLog::ShowWinDialog, "showWinDialog");
  GameController* gc = GameController::Instance();
  if (!gc) return;
  // Owed until the level-complete window pays it; the save this makes already records the next
  // castle, so a game ended before the window comes neither replays the castle nor loses the
  // reward.
  gc->SetNeedLevelRewarded(true);
  gc->ClearLaunchers();
  gc->GoToLevelComplete();
}

// Does nothing while there is no UI controller or no in-game display, so the end of a change-over
// does not depend on the UI.
void CastleManager::ShowBuildingHP() {
  UIController* ui = UIController::Instance();
  if (InGameUI* hud = ui ? ui->GameUI() : nullptr) hud->ShowBuildingHP();
}

}  // namespace game
