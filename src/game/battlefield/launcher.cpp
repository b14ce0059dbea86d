/*
 * Runs a launch pad: it holds an assigned rocket as an index and fires models of it from a pool on
 * a timer. Placing sets the index, and each frame counts down until a launch takes a model, hands
 * it its data and starts it. A tap launches a model standing on the pad early, while returning
 * drops the index at once and clears the pad when the flight home ends.
 */
#include "game/battlefield/launcher.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/rocket.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_pool.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/game_play_state.h"

namespace game {
namespace {

// Shortest wait, in seconds, that a tap can leave before the next timed launch.
constexpr float kEarlyLaunchFloor = 0.5f;

float LaunchBoost(const GameController* gc) {
  // Falls back to 1 because callers divide by the result.
  return gc && gc->LaunchTimeBoost > 0.0f ? gc->LaunchTimeBoost : 1.0f;
}

}  // namespace

RocketManager* Launcher::GetRocketManager() const {
  GameController* gc = GameController::Instance();
  return gc ? gc->GetRocketManager() : nullptr;
}

RocketUserData* Launcher::rocketData() const {
  // A negative index means no rocket is assigned; the record is looked up afresh on every call.
  if (rocketIndex_ < 0) return nullptr;
  RocketManager* rm = GetRocketManager();
  return rm ? rm->Record(rocketIndex_) : nullptr;
}

const RocketData* Launcher::gameData() const {
  if (gameIndex_ < 0) return nullptr;
  RocketManager* rm = GetRocketManager();
  return rm ? rm->CatalogEntry(gameIndex_) : nullptr;
}

void Launcher::PlaceRocket(const RocketUserData* data) {
  // The pad is emptied even when no rocket is given. The record is read after this, so it must
  // outlive the clearing.
  Clear();
  if (!data) {
    eng::Log::Warning(BoardLog::PlaceWithoutRocket,
                      "LAUNCHER: PlaceRocket without a rocket; the pad stays free");
    return;
  }
  // Tells a return flight still under way that the pad has a new assignment, so its completion
  // leaves the pad alone.
  ++assignment_;
  if (pool) {
    pool->rocketType = *data;
    pool->Clear();
  }
  RocketManager* rm = GetRocketManager();
  rocketIndex_ = rm ? rm->IndexOf(data) : data->ID;
  gameIndex_ = rm && rm->CatalogEntry(data->ID) ? data->ID : -1;
  if (PSIdle) PSIdle->Stop();
  EventManager::TriggerEvent(GameEvent::ROCKET_PLACED_TO_LAUNCHER);
}

void Launcher::ReturnTo(Cell* cell) {
  // Dropping the index first stops Update from firing while the model is still flying home.
  rocketIndex_ = -1;
  gameIndex_ = -1;
  if (Rocket* r = rocket_.get()) {
    r->Clear();
    // Without a cell the model tweens to where it already is, so the pad is still cleared after
    // the same delay.
    const glm::vec3 home = cell ? cell->transform()->position() : r->transform()->position();
    eng::Ref<Launcher> self = this;
    const unsigned released = assignment_;
    engine()
        .Sys<eng::Tweens>()
        .Move(r->transform(), home, kReturnTime)
        .SetEase(eng::Ease::OutQuad)
        .OnComplete([self, released] {
          // A pad given a rocket again while this one flew home keeps its new assignment.
          if (self && self->assignment_ == released) self->Clear();
        });
  }
  // Sent as the return begins, not when the model arrives.
  EventManager::TriggerEvent(GameEvent::ROCKET_RETURNED_FROM_LAUNCHER);
}

bool Launcher::IsEmpty() const {
  return !rocket_;
}

void Launcher::Clear() {
  if (pool) pool->Clear();
  rocketIndex_ = -1;
  gameIndex_ = -1;
  if (Rocket* r = rocket_.get()) engine().Destroy(r->gameObject());
  rocket_.reset();
  if (PSIdle) PSIdle->Play();
}

void Launcher::Activate(float delay) {
  active_ = true;
  launchTimer = delay;
}

Cell* Launcher::GetLinkedCell() const {
  GameController* gc = GameController::Instance();
  if (!gc) return nullptr;
  // The link is stored on the cell, so the pad finds its cell by searching for one that points
  // back to it.
  for (CellPlace* holder : gc->cells)
    if (holder && holder->cell && holder->cell->LinkedLauncher() == this) return holder->cell;
  return nullptr;
}

void Launcher::Update() {
  if (rocketIndex_ < 0) return;
  // A timer that this frame's subtraction brings to exactly 0 fires too: otherwise a pad whose
  // delay divides evenly into the frame time (0.1 s at 50 fps) would never fire again.
  if (launchTimer > 0.0f) {
    launchTimer -= engine().time().deltaTime;
    if (launchTimer <= 0.0f) {
      Launch(false);
      return;
    }
  }
  // Catches a timer that was already negative, such as one set by a negative activation delay.
  if (launchTimer < 0.0f) Launch(false);
}

void Launcher::Launch(bool instant) {
  eng::Log::Info(BoardLog::PadLaunch, "LAUNCHER: Launch!");
  GameController* gc = GameController::Instance();
  // Reset before the checks below, so a launch that can't go ahead waits a full interval instead
  // of retrying every frame. An interval of 2 s with a boost of 2 gives 1 s.
  launchTimer = GameController::TimeBetweenLaunches() / LaunchBoost(gc);
  RocketUserData* data = rocketData();
  if (!data || !gc) return;
  CastleManager* cm = gc->GetCastleManager();
  Castle* castle = cm ? cm->GetCastle() : nullptr;
  if (!castle || castle->destroyed || cm->IsChanging()) return;
  if (!pool) {
    eng::Log::Error(BoardLog::PadHasNoPool, "LAUNCHER: '" + name() + "' has no rocket pool");
    return;
  }
  eng::GameObject* obj = pool->GetRocket();
  Rocket* r = obj ? obj->GetComponent<Rocket>() : nullptr;
  if (!r) {
    if (obj)
      eng::Log::Error(BoardLog::PadModelNotARocket,
                      "LAUNCHER: the rocket model has no Rocket component");
    return;
  }
  rocket_ = r;
  r->SetUserData(data);
  if (RocketManager* rm = GetRocketManager(); rm && rm->CatalogEntry(data->ID)) {
    r->SetGameData(data->ID);
    gameIndex_ = data->ID;
  }
  r->SetLauncher(this);
  // Comes last, once the rocket has its record, catalog data and pad.
  r->StartLaunch(instant);
}

void Launcher::OnPointerDown(const eng::PointerEventData&) {
  GameController* gc = GameController::Instance();
  if (!gc || !gc->IsCurrent<GamePlayState>()) return;
  Rocket* r = rocket_.get();
  if (!r || !r->onPod) return;
  // The tap replaces the remaining wait with a third of the usual one: 3 s becomes 1 s at boost 1,
  // while 1.2 s would give 0.4 and is raised to 0.5.
  launchTimer =
      std::max(GameController::TimeBetweenLaunches() / (LaunchBoost(gc) * 3.0f), kEarlyLaunchFloor);
  r->Launch();
}

void Launcher::RemapReferences(const eng::CloneMap& map) {
  map.Remap(platform);
  map.Remap(PSIdle);
  map.Remap(pool);
  map.Remap(plate);
  // A clone starts with no rocket; keeping the source's would let its Clear destroy a model it
  // doesn't own.
  rocketIndex_ = -1;
  gameIndex_ = -1;
  rocket_.reset();
}

}  // namespace game
