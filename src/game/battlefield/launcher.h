// Launcher: a launch pad that fires its assigned rocket at the castle once per launch period.
//
// The board assigns a rocket level (PlaceRocket + Activate(0.1)) and releases it (ReturnTo); a
// restored game assigns and activates with staggered delays. Every frame the launch timer runs
// down and, once below zero, a rocket from the pad's pool lifts off (taking one period) and
// flies at the castle. A press on the pad while playing makes a lifting rocket take off at once.
//
// Promises:
//  - The period is GameController::TimeBetweenLaunches() / LaunchTimeBoost, re-armed before the
//    checks, so a launch skipped (no castle, castle destroyed or changing) is retried one period
//    later.
//  - The assigned record is kept as a position in the rocket manager's live list and the catalog
//    entry as a catalog position, so neither is ever read through a stale pointer.
//  - A release while a rocket is out sends it back to the cell (0.25 s, OutQuad) and then
//    empties the pool, unless the pad was given a rocket again in the meantime.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "game/battlefield/rocket_data.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng

namespace game {

class Cell;
class Rocket;
class RocketManager;
class RocketPool;

class Launcher : public eng::Cloneable<Launcher> {
 public:
  static constexpr float kBoardLaunchDelay = 0.1f;   // first launch after a board assignment
  static constexpr float kRestoreLaunchStep = 0.4f;  // per pad index, on a restored game
  static constexpr float kReturnTime = 0.25f;

  // ---- scene-set ----
  eng::GameObject* platform = nullptr;
  eng::ParticleSystem* PSIdle = nullptr;
  RocketPool* pool = nullptr;
  eng::Transform* plate = nullptr;  // may be absent

  // ---- properties ----
  RocketUserData* rocketData() const;
  const RocketData* gameData() const;
  bool active() const { return active_; }
  void SetActive(bool on) { active_ = on; }
  Rocket* rocket() const { return rocket_.get(); }
  float launchTimer = 0.0f;

  // ---- operations ----
  void PlaceRocket(const RocketUserData* data);
  void ReturnTo(Cell* cell);
  bool IsEmpty() const;
  void Clear();
  void Launch(bool instant);
  void Activate(float delay);
  Cell* GetLinkedCell() const;

  // ---- engine hooks ----
  void Update() override;
  void OnPointerDown(const eng::PointerEventData& data) override;
  void RemapReferences(const eng::CloneMap& map) override;

 private:
  RocketManager* GetRocketManager() const;

  int rocketIndex_ = -1;  // position in the rocket manager's list; -1 = no rocket assigned
  int gameIndex_ = -1;    // catalog position of gameData; -1 = none
  bool active_ = false;
  eng::Ref<Rocket> rocket_;
  unsigned assignment_ = 0;  // counts assignments, so a late return cannot clear a new one
};

}  // namespace game
