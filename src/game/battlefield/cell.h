// Cell: one slot of the merge board, showing at most one rocket, and the drag protocol.
//
// Press, drag and release reach the cell through the pointer hooks of its collider. Dropped on a
// cell of the same level the two rockets merge into the next level; dropped on another cell the
// two cells change holders (and places); dropped on a free launch pad the rocket is assigned to
// it and keeps standing, capped, in its cell. A press on an assigned cell takes the rocket back
// from its pad and starts no drag.
//
// Promises:
//  - The level shown is `rocketData()->ID`; the record is looked up in the rocket manager's live
//    list every time, so a list handed over by a later load is never read through a stale
//    pointer.
//  - A drop that fits no rule slides the rocket home (0.25 s, OutBack) and changes nothing else.
//  - The drop target is what the carried rocket is drawn over, from wherever it was grabbed: the
//    slot or pad whose seen point is nearest on screen to where the carried rocket is seen (the
//    middle of what its model draws), in pixels, within about one slot spacing. A slot is seen
//    where its rocket is drawn (where the carried one would stand when it is empty), a pad where
//    the carried rocket would stand on it. Slots are searched before pads, which win only when
//    strictly nearer. The distance from the camera (tens of world units) is left out of the
//    measure: on a small window it would outweigh the pixels between two slots.
//  - While a rocket is carried, the drop highlight shows the target a release would take and
//    what it would do there (move, merge, pad, or refused); it is hidden once the drag ends.
//  - A pad takes a drop only when it is free: no rocket assigned and no rocket object. Every
//    release forgets its drop target, so no later drag can drop on a target it never chose.
//  - A merge or a swap saves the game; a swap refused by the controller's `allowMove` does not.
//  - The merge streak is shared by all cells of one engine (its registry) and lives in memory
//    only; a clock that reads earlier than the last merge starts the streak afresh.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/component.h"
#include "engine/object.h"
#include "game/core/save_game.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng

namespace game {

class CellPlace;
class DropHighlight;
class GameController;
class Launcher;
class RocketManager;

class Cell : public eng::Cloneable<Cell> {
 public:
  // Seconds within which a merge continues the streak.
  static constexpr float kStreakWindow = 2.5f;
  // World distance the rocket must leave its slot by before drop targets are searched.
  static constexpr float kTargetSearchRadius = 1.2f;
  // Pads nearer the camera than this (world units along the view), or behind it, are never
  // chosen: they are not part of the board the player sees.
  static constexpr float kMinPadDepth = 5.0f;
  static constexpr float kDragRayLength = 100.0f;
  // Where a cell without a model is seen: this far above its own position (a mid-sized rocket's
  // middle).
  static constexpr float kSeenHeightWithoutModel = 1.5f;
  // The cell's press box follows its rocket: the box of what the model draws, this much wider on
  // each side for a finger; an empty cell keeps only a flat box over its slot, so a press over it
  // reaches the rocket the player sees behind it.
  static constexpr float kGripMargin = 0.0f;
  static constexpr float kEmptyGripHeight = 0.2f;

  // ---- scene-set ----
  eng::ParticleSystem* PSMerge = nullptr;
  eng::ParticleSystem* PSEmpty = nullptr;
  eng::GameObject* capsule = nullptr;
  int planeLayer = 0;  // layer mask of the invisible drag plane
  DropHighlight* dropHighlight = nullptr;  // shared by the board's cells; may be absent

  // ---- properties ----
  RocketUserData* rocketData() const;
  void SetRocketData(const RocketUserData* data);
  bool Empty() const { return rocketIndex_ < 0; }
  Launcher* LinkedLauncher() const { return linkedLauncher.get(); }
  // null: takes the rocket back from its pad; a pad: assigns the rocket to it.
  void SetLinkedLauncher(Launcher* launcher);

  // ---- operations ----
  // Shows a rocket of level `index`; an index beyond the player's list changes nothing.
  void PlaceRocket(int index);
  // Destroys the model object; rocketData stays.
  void Clear();

  // Read-only views for the game's figures and tests.
  eng::GameObject* model() const { return model_.get(); }
  bool dragging() const { return dragging_; }
  eng::GameObject* target() const { return target_.get(); }
  // The holder this cell currently sits in (its parent's CellPlace), or null.
  CellPlace* Holder() const;

  // ---- where the player sees the board (the drop measure) ----
  // The middle of what this cell's rocket draws, in world units; a cell without a model is seen
  // kSeenHeightWithoutModel above its position.
  glm::vec3 SeenPoint() const;
  // Where this cell's rocket must be seen to be dropped on `holder`: over the rocket the slot
  // shows, or where it would stand in the empty slot (or in its own).
  glm::vec3 SeenPointOver(const CellPlace* holder) const;
  // Where this cell's rocket must be seen to be dropped on `pad`: standing on it.
  glm::vec3 SeenPointOver(const Launcher* pad) const;
  // While this cell is dragged: the pointer position (screen pixels) at which its rocket is drawn
  // over the world point `seen`, found as a hand finds it, by moving until what is drawn is over
  // it; none when the drag plane is not under the pointer there, or when no drag is running.
  std::optional<glm::vec2> PointerShowingAt(const glm::vec3& seen) const;

  // ---- engine hooks ----
  void Start() override;
  void OnPointerDown(const eng::PointerEventData& data) override;
  void OnDrag(const eng::PointerEventData& data) override;
  void OnPointerUp(const eng::PointerEventData& data) override;
  void RemapReferences(const eng::CloneMap& map) override;

 private:
  GameController* gc();
  RocketManager* GetRocketManager();
  eng::Transform* Placeholder();
  void Release();
  void DropOnCell(Cell* other);
  void DropOnLauncher(Launcher* pad);
  void DoMoveBack();
  void PutToLauncher(Launcher* pad);
  void Return();
  void FitGrip();
  void ChooseTarget();
  void ShowTarget();
  void HideTarget();
  // Where this cell would stand with the pointer at `pointer` (its drag rule); none off the plane.
  std::optional<glm::vec3> DragPositionFor(const glm::vec2& pointer) const;

  eng::Ref<GameController> gc_;
  int rocketIndex_ = -1;  // position of the shown level in the rocket manager's list
  eng::Ref<eng::GameObject> model_;
  glm::vec3 distance{0.0f};
  bool dragging_ = false;
  eng::Ref<eng::GameObject> target_;
  glm::vec3 startPos{0.0f};
  // Where the drag plane carries the rocket with the pointer still at its press: the search
  // radius counts from here, since the plane lifts the rocket off its slot at the first move.
  glm::vec3 dragOrigin_{0.0f};
  eng::Transform* m_placeholder = nullptr;
  eng::Ref<eng::GameObject> m_placeholderObject;  // liveness of m_placeholder
  eng::Ref<Launcher> linkedLauncher;
  eng::Ref<RocketManager> rocketManager;
};

}  // namespace game
