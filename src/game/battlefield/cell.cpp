/*
 * Handles one rocket slot of the board: shows the rocket's model, lets the player drag it and
 * carries out the drop. A press stores where the rocket was grabbed, drag steps move the cell over
 * the board plane and let ChooseTarget pick what looks nearest on the screen, and Release merges,
 * swaps, hands the rocket to a launcher or sends the cell home. target_ carries the choice from
 * ChooseTarget to ShowTarget and Release. ShowTarget repeats the conditions of DropOnCell and
 * DropOnLauncher, so a rule changed in one place must be changed in the other.
 */
#include "game/battlefield/cell.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/drop_highlight.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/effect_pulse.h"
#include "game/battlefield/model_bounds.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/constants.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/audio_manager.h"

namespace game {
namespace {

constexpr float kMoveBackTime = 0.25f;
// The hand's search for where to hold the pointer: steps, and how near is over (pixels).
constexpr int kAimSteps = 32;
constexpr float kAimTolerance = 0.05f;
constexpr float kCapTime = 0.5f;
// Local height of the lowered capsule; it rises from here to 0 and sinks back again.
constexpr float kCapLowered = -0.5f;
const glm::vec3 kMergeEffectOffset{0.0f, 1.0f, 0.25f};

// The merge streak shared by every cell of one world.
struct BoardMergeStreak {
  float lastMergeTime = 0.0f;
  float mergeStreak = 0.0f;
};

void PlaySound(const char* name, float pitch) {
  if (AudioManager* am = AudioManager::Instance()) am->Play(name, pitch);
}

}  // namespace

// ---------------------------------------------------------------- lookups

GameController* Cell::gc() {
  // Looked up again as long as the reference is empty, so a cell used before the controller exists
  // still finds it later.
  if (!gc_) gc_ = GameController::Instance();
  return gc_.get();
}

RocketManager* Cell::GetRocketManager() {
  if (!rocketManager) {
    if (GameController* controller = gc()) rocketManager = controller->GetRocketManager();
  }
  return rocketManager.get();
}

eng::Transform* Cell::Placeholder() {
  // The object reference guards the bare transform pointer: once the placeholder is destroyed the
  // reference reads empty and the child is searched for afresh, so a stale pointer is not
  // returned.
  if (m_placeholderObject) return m_placeholder;
  m_placeholder = transform()->Find("Rocket");
  if (m_placeholder) {
    m_placeholderObject = m_placeholder->gameObject();
    return m_placeholder;
  }
  // Without its own placeholder the models would share the cell's children (cap, effects), and
  // replacing a model would destroy them: give the cell an empty one.
  eng::Log::Error(BoardLog::CellHasNoRocket,
                  "CELL: '" + name() + "' has no child \"Rocket\"; an empty one is made");
  eng::GameObject* made = engine().CreateObject("Rocket", transform());
  m_placeholder = &made->transform();
  m_placeholderObject = made;
  return m_placeholder;
}

// Asked from the parent at each call instead of being stored, because a swap in DropOnCell gives
// the cell a new parent.
CellPlace* Cell::Holder() const {
  eng::Transform* parent = transform()->parent();
  return parent ? parent->gameObject()->GetComponent<CellPlace>() : nullptr;
}

void Cell::Start() {
  gc_ = GameController::Instance();
  // A slot that has never held a rocket still has the scene's tall box, which would take the
  // presses meant for the rocket behind it.
  FitGrip();
}

// ---------------------------------------------------------------- the shown rocket

RocketUserData* Cell::rocketData() const {
  // A negative index means the cell holds no rocket. The record is fetched by index at each call,
  // so no pointer into the manager's records has to be kept valid here.
  if (rocketIndex_ < 0) return nullptr;
  RocketManager* rm = const_cast<Cell*>(this)->GetRocketManager();
  return rm ? rm->Record(rocketIndex_) : nullptr;
}

// Changes the record but not the model, while Clear removes the model but not the record; emptying
// a cell takes both calls. PlaceRocket sets the two together.
void Cell::SetRocketData(const RocketUserData* data) {
  if (!data) {
    rocketIndex_ = -1;
    return;
  }
  RocketManager* rm = GetRocketManager();
  rocketIndex_ = rm ? rm->IndexOf(data) : data->ID;
}

void Cell::PlaceRocket(int index) {
  RocketManager* rm = GetRocketManager();
  // Checked before anything is touched, so an unknown level cannot leave the cell with its old
  // model gone and no new one.
  if (!rm || !rm->Record(index)) {
    eng::Log::Warning(BoardLog::NoRocketOfLevel, "CELL: no rocket of level " +
                                                     std::to_string(index) +
                                                     " to show; the cell is left as it was");
    return;
  }
  eng::Transform* holder = Placeholder();
  eng::Tweens& tweens = engine().Sys<eng::Tweens>();
  // A copy, because destroying or detaching children while walking the holder's own list could
  // change it under the loop.
  const std::vector<eng::Transform*> children = holder->children();
  for (eng::Transform* child : children) {
    // Tweens on the old model are stopped first, so none is left driving a transform that is about
    // to be destroyed.
    tweens.KillTarget(child);
    engine().Destroy(child->gameObject());
  }
  rocketIndex_ = index;
  model_.reset();
  if (eng::GameObject* body = rm->GetModelBody(index)) {
    model_ = engine().Instantiate(body, holder->position(), holder->rotation(), holder);
    // Switched on explicitly, so a body that is kept inactive still gives a visible rocket.
    if (model_) model_->SetActive(true);
    if (const eng::Material* mat = rm->GameMat(index))
      RocketManager::SetMaterial(model_.get(), *mat);
  } else {
    eng::Log::Error(BoardLog::NoModelBody,
                    "CELL: rocket level " + std::to_string(index) + " has no model body");
  }
  // Must follow the change of model_, since the press box is measured from it.
  FitGrip();
  EventManager::TriggerEvent(GameEvent::NEW_ROCKET_PLACED);
  if (GameController* controller = gc())
    controller->PlayVibration(GameController::eVibroType::Light);
}

void Cell::Clear() {
  if (model_) engine().Destroy(model_.get());
  // Emptied before FitGrip, which then finds nothing drawn and flattens the box; a rocket behind
  // this slot can be pressed again.
  model_.reset();
  FitGrip();
}

void Cell::FitGrip() {
  auto* box = gameObject()->GetComponent<eng::BoxCollider>();
  if (!box) return;
  const std::optional<eng::Bounds> drawn = ModelWorldBounds(model_.get());
  if (!drawn) {
    // Keeps its footprint, flattened onto the slot.
    box->size.y = kEmptyGripHeight;
    // Half the height as centre rests the box on the cell's ground.
    box->center.y = 0.5f * kEmptyGripHeight;
    return;
  }
  // The model stands upright in the cell, unscaled by it: world extents are local ones.
  const glm::vec3 here = transform()->position();
  const float top = drawn->max.y - here.y;
  // The box runs from the cell's ground to the model's top, even if the model begins higher up.
  // With the cell at y = 2 and the top at y = 5, `top` is 3 and the centre 1.5, giving 0..3 in the
  // cell.
  box->center = glm::vec3(drawn->center().x - here.x, 0.5f * top, drawn->center().z - here.z);
  box->size = glm::vec3(drawn->size().x + 2.0f * kGripMargin, top,
                        drawn->size().z + 2.0f * kGripMargin);
}

// ---------------------------------------------------------------- pads

void Cell::SetLinkedLauncher(Launcher* launcher) {
  if (!launcher) {
    // Return must run before the link is cleared, because it reaches the pad through that link.
    if (linkedLauncher) Return();
    linkedLauncher.reset();
    return;
  }
  // Expects a cell without a pad, since an earlier link would be overwritten without a Return. On
  // the drag path Release sees to this by turning linked cells away.
  PutToLauncher(launcher);
  linkedLauncher = launcher;
}

void Cell::PutToLauncher(Launcher* pad) {
  eng::Tweens& tweens = engine().Sys<eng::Tweens>();
  if (capsule) {
    eng::Transform* cap = &capsule->transform();
    // A lowering begun by Return may still be running, and its completion would hide the capsule
    // that is shown here.
    tweens.KillTarget(cap);
    capsule->SetActive(true);
    cap->SetLocalPosition({cap->localPosition().x, kCapLowered, cap->localPosition().z});
    tweens.LocalMoveY(cap, 0.0f, kCapTime).SetEase(eng::Ease::OutBack);
  }
  if (PSEmpty) PSEmpty->Stop();
  // The pad receives the record while the cell keeps its own index, so rocketData() still answers
  // for a linked cell.
  pad->PlaceRocket(rocketData());
  pad->Activate(Launcher::kBoardLaunchDelay);
  if (GameController* controller = gc())
    controller->PlayVibration(GameController::eVibroType::Medium);
}

void Cell::Return() {
  if (capsule) {
    eng::Tweens& tweens = engine().Sys<eng::Tweens>();
    eng::Transform* cap = &capsule->transform();
    tweens.KillTarget(cap);
    // The completion comes half a second later and holds its own reference to the capsule, so it
    // does not depend on the cell still being there.
    eng::Ref<eng::GameObject> capObject = capsule;
    tweens.LocalMoveY(cap, kCapLowered, kCapTime)
        .SetEase(eng::Ease::InBack)
        .OnComplete([capObject] {
          if (capObject) capObject->SetActive(false);
        });
  }
  if (PSEmpty) PSEmpty->Play();
  if (Launcher* pad = linkedLauncher.get()) pad->ReturnTo(this);
}

// ---------------------------------------------------------------- the drag protocol

void Cell::OnPointerDown(const eng::PointerEventData& data) {
  GameController* controller = gc();
  if (!controller || !controller->allowRocketDrag || Empty()) return;
  eng::Camera* cam = eng::Camera::main(engine());
  if (!cam) return;
  const glm::vec3 here = transform()->position();
  // The pointer has no depth of its own; borrowing the cell's view depth puts the grabbed point
  // beside the rocket and not somewhere along the ray.
  const float depth = cam->WorldToScreenPoint(here).z;
  const glm::vec3 world = cam->ScreenToWorldPoint(glm::vec3(data.position, depth));
  // An offset vector, not a length: from the cell to the point grabbed. DragPositionFor subtracts
  // it again.
  distance = world - here;
  startPos = here;
  // Needs `distance` to be set already. The ray meets the board plane at another depth than the
  // cell's, so the first drag position can differ from startPos; measuring the drag from here
  // keeps that jump from counting as movement.
  dragOrigin_ = DragPositionFor(data.position).value_or(here);
  // Pressing a rocket that stands on a pad calls it back and starts no drag; dragging_ stays
  // unset, so the drag and release that follow are ignored.
  if (LinkedLauncher()) {
    SetLinkedLauncher(nullptr);
  } else {
    dragging_ = true;
  }
  PlaySound(Constants::SOUND_CLICK, 0.0f);
}

void Cell::OnDrag(const eng::PointerEventData& data) {
  GameController* controller = gc();
  if (!controller || !controller->allowRocketDrag || LinkedLauncher() || !dragging_) return;
  const std::optional<glm::vec3> at = DragPositionFor(data.position);
  if (!at) {
    // Once the pointer's ray misses the board plane the drag ends as if the player had let go.
    Release();
    return;
  }
  transform()->SetPosition(*at);
  // Close to the drag's origin no target is looked for, so a press with a slight wobble does not
  // pick a neighbour.
  if (glm::length(transform()->position() - dragOrigin_) < kTargetSearchRadius) return;
  ChooseTarget();
  ShowTarget();
}

// Gives the cell position that keeps the grabbed point under the pointer, or nothing when there is
// no camera or the ray misses planeLayer. A hit at (4, 1, 2) with an offset of (0.5, 1, 0) gives
// (3.5, 0, 2).
std::optional<glm::vec3> Cell::DragPositionFor(const glm::vec2& pointer) const {
  eng::Camera* cam = eng::Camera::main(engine());
  eng::RaycastHit hit;
  if (!cam || !engine().Sys<eng::Physics>().Raycast(
                  cam->ScreenPointToRay(pointer), kDragRayLength, planeLayer, hit))
    return std::nullopt;
  return hit.point - distance;
}

// ---------------------------------------------------------------- what the player sees

glm::vec3 Cell::SeenPoint() const {
  if (const std::optional<eng::Bounds> box = ModelWorldBounds(model_.get())) return box->center();
  return transform()->position() + glm::vec3(0.0f, kSeenHeightWithoutModel, 0.0f);
}

glm::vec3 Cell::SeenPointOver(const CellPlace* holder) const {
  const Cell* shown = holder->cell;
  // The cell's own slot is excluded because its model is travelling with the pointer and says
  // nothing about the slot.
  if (shown && shown != this && shown->model_) return shown->SeenPoint();
  // For a slot without a model the carried rocket's own offset is used: the point where its middle
  // would appear if it stood there.
  return holder->transform()->position() + (SeenPoint() - transform()->position());
}

glm::vec3 Cell::SeenPointOver(const Launcher* pad) const {
  return pad->transform()->position() + (SeenPoint() - transform()->position());
}

// Finds by trial the pointer position that makes the carried rocket appear at `seen`. It needs a
// drag in progress, as the grab offset comes from the press. Each step adds the remaining miss:
// aiming at x = 300, a pointer at 300 that shows the rocket at 290 moves to 310. If the steps run
// out, the last estimate is returned.
std::optional<glm::vec2> Cell::PointerShowingAt(const glm::vec3& seen) const {
  eng::Camera* cam = eng::Camera::main(engine());
  if (!cam || !dragging_) return std::nullopt;
  const glm::vec3 aim = cam->WorldToScreenPoint(seen);
  // A point behind the camera has no usable screen position.
  if (aim.z <= 0.0f) return std::nullopt;
  const glm::vec3 offset = SeenPoint() - transform()->position();
  glm::vec2 pointer(aim);
  for (int i = 0; i < kAimSteps; ++i) {
    const std::optional<glm::vec3> at = DragPositionFor(pointer);
    if (!at) return std::nullopt;
    const glm::vec2 miss = glm::vec2(aim) - glm::vec2(cam->WorldToScreenPoint(*at + offset));
    if (glm::length(miss) < kAimTolerance) break;
    pointer += miss;
  }
  return pointer;
}

void Cell::ChooseTarget() {
  // Compares screen distances between what is drawn, not between object origins, so the choice
  // agrees with what the player sees under a slanted camera.
  GameController* controller = gc();
  eng::Camera* cam = eng::Camera::main(engine());
  if (!controller || !cam) return;
  const std::vector<CellPlace*>& holders = controller->cells;
  const glm::vec2 carried(cam->WorldToScreenPoint(SeenPoint()));
  const glm::vec3 offset = SeenPoint() - transform()->position();
  // Screen point of a world point in pixels, and its depth along the view (not positive: behind
  // the camera).
  auto screenOf = [cam](const glm::vec3& world, float& depth) {
    const glm::vec3 s = cam->WorldToScreenPoint(world);
    depth = s.z;
    return glm::vec2(s);
  };
  float depth = 0.0f;

  // About one slot spacing, between where a rocket stands in the first two slots: nothing seen
  // farther than that from every slot is chosen.
  float best = std::numeric_limits<float>::infinity();
  // With the first two slots 120 pixels apart, a target 130 pixels away is not chosen. With fewer
  // than two slots the limit stays infinite and the nearest candidate wins at any distance.
  if (holders.size() >= 2 && holders[0] && holders[1])
    best = glm::length(screenOf(holders[0]->transform()->position() + offset, depth) -
                       screenOf(holders[1]->transform()->position() + offset, depth));
  target_.reset();
  for (CellPlace* holder : holders) {
    if (!holder || !holder->gameObject()->activeInHierarchy()) continue;
    // Cells without a rocket remain candidates, which is how a rocket can be moved to an empty
    // slot.
    if (!holder->cell || holder->cell == this) continue;
    const float d = glm::length(screenOf(SeenPointOver(holder), depth) - carried);
    // The strict comparison keeps the earlier candidate on a tie.
    if (depth > 0.0f && d < best) {
      target_ = holder->cell->gameObject();
      best = d;
    }
  }
  // Pads go on with the same `best`, so a pad wins only by being nearer than the nearest slot
  // found above.
  for (Launcher* pad : controller->launchers) {
    if (!pad || !pad->gameObject()->activeInHierarchy()) continue;
    // The pad rule looks at the pad itself: one too near the camera is not on the board.
    const float padDepth = cam->WorldToScreenPoint(pad->transform()->position()).z;
    const float d = glm::length(screenOf(SeenPointOver(pad), depth) - carried);
    if (padDepth > kMinPadDepth && depth > 0.0f && d < best) {
      target_ = pad->gameObject();
      best = d;
    }
  }
}

void Cell::ShowTarget() {
  if (!dropHighlight) return;
  eng::GameObject* chosen = target_.get();
  GameController* controller = gc();
  if (!chosen || !controller) {
    HideTarget();
    return;
  }
  using Kind = DropHighlight::Kind;
  if (Cell* other = chosen->GetComponent<Cell>()) {
    RocketManager* rm = GetRocketManager();
    const RocketUserData* mine = rocketData();
    const RocketUserData* theirs = other->rocketData();
    const std::size_t owned = rm && rm->RocketList() ? rm->RocketList()->size() : 0;
    // The tests run in the order DropOnCell uses: a linked cell refuses first, then equal rockets
    // merge, and allowMove is asked last. Merging is therefore possible even while moves are
    // forbidden.
    Kind kind = Kind::Move;
    if (other->LinkedLauncher()) {
      kind = Kind::Refused;
    } else if (mine && theirs && theirs->ID == mine->ID) {
      // The next level must exist in the list: with 10 records, ID 8 can merge into 9, while ID 9
      // would need record 10 and is refused.
      kind = mine->ID + 1 >= 0 && static_cast<std::size_t>(mine->ID + 1) < owned ? Kind::Merge
                                                                               : Kind::Refused;
    } else if (!controller->allowMove) {
      kind = Kind::Refused;
    }
    const CellPlace* slot = other->Holder();
    // Taken from the slot where there is one, because the cell itself may still be gliding into
    // place after a swap.
    const glm::vec3 foot = slot ? slot->transform()->position() : other->transform()->position();
    const std::optional<eng::Bounds> box = ModelWorldBounds(other->model());
    dropHighlight->Show(foot, box ? box->max.y - foot.y : 0.0f, kind, false);
  } else if (Launcher* pad = chosen->GetComponent<Launcher>()) {
    const bool free = controller->allowLaunch && pad->IsEmpty() && !pad->rocketData();
    dropHighlight->Show(pad->transform()->position(), 0.0f, free ? Kind::Pad : Kind::Refused,
                        true);
  } else {
    HideTarget();
  }
}

void Cell::HideTarget() {
  if (dropHighlight) dropHighlight->Hide();
}

void Cell::OnPointerUp(const eng::PointerEventData&) {
  Release();
}

void Cell::Release() {
  if (LinkedLauncher() || !dragging_) return;
  // Cleared before anything else, so the pointer-up that follows a drag ended by OnDrag finds
  // nothing left to release.
  dragging_ = false;
  HideTarget();
  // Stops a glide that is still running, which would pull against the tween started below.
  engine().Sys<eng::Tweens>().KillTarget(transform());
  // A target destroyed since it was chosen reads as null here, and the rocket goes home.
  eng::GameObject* chosen = target_.get();
  if (!chosen) {
    DoMoveBack();
    return;
  }
  if (Cell* other = chosen->GetComponent<Cell>()) {
    DropOnCell(other);
  } else if (Launcher* pad = chosen->GetComponent<Launcher>()) {
    DropOnLauncher(pad);
  } else {
    DoMoveBack();
  }
  // Every release forgets its target, a refused pad drop included: a target left over would be
  // dropped on by the next drag that never leaves its slot.
  target_.reset();
}

void Cell::DropOnCell(Cell* other) {
  GameController* controller = gc();
  RocketManager* rm = GetRocketManager();
  if (!controller || !rm) {
    DoMoveBack();
    return;
  }
  RocketUserData* mine = rocketData();
  RocketUserData* theirs = other->rocketData();
  // A rocket assigned to a pad is neither merged nor swapped, since its pad is still tied to that
  // cell.
  if (other->LinkedLauncher()) {
    DoMoveBack();
  } else if (mine && theirs && theirs->ID == mine->ID) {
    const int next = mine->ID + 1;
    const std::size_t owned = rm->RocketList() ? rm->RocketList()->size() : 0;
    if (next < 0 || static_cast<std::size_t>(next) >= owned) {
      DoMoveBack();  // the top level merges no further
    } else {
      // The reached level can only rise here; merging small rockets later does not lower it.
      if (controller->Level() < next) controller->SetLevel(next);
      other->Clear();
      other->PlaceRocket(next);
      // The cell object is not used up by the merge: it glides home and stays in its slot, empty.
      // The merged rocket stands in the target cell.
      DoMoveBack();
      Clear();
      SetRocketData(nullptr);
      if (PSMerge) {
        // The effect is moved to the target cell, where the new rocket appears, because this cell
        // is on its way home.
        PSMerge->transform()->SetParent(other->transform(), false);
        PSMerge->transform()->SetLocalPosition(kMergeEffectOffset);
        PSMerge->Play();
        EffectPulse::PlayAll(PSMerge->gameObject());
      }
      // One streak for the whole board, kept by the engine that runs it.
      BoardMergeStreak& streak = engine().registry().Get<BoardMergeStreak>();
      const float now = static_cast<float>(engine().clock().RealtimeSinceStartup());
      const float elapsed = now - streak.lastMergeTime;
      // A negative span, as from a clock that has started over, ends the streak just as a long
      // pause does.
      if (elapsed >= 0.0f && elapsed < kStreakWindow) {
        streak.mergeStreak += 1.0f;
      } else {
        streak.mergeStreak = 0.0f;
      }
      streak.lastMergeTime = now;
      // The pitch climbs by 0.1 per streak step: 1.0 for a merge on its own, 1.3 at a streak of 3,
      // and 2.0 from a streak of 10 on.
      PlaySound(Constants::SOUND_MERGE, std::min(1.0f + 0.1f * streak.mergeStreak, 2.0f));
      controller->PlayVibration(GameController::eVibroType::Medium);
      EventManager::TriggerEvent(GameEvent::ROCKET_MERGE);
    }
  } else {
    if (!controller->allowMove) {
      DoMoveBack();
      return;  // a refused move is not saved
    }
    CellPlace* mineHolder = Holder();
    CellPlace* theirHolder = other->Holder();
    if (!mineHolder || !theirHolder) {
      eng::Log::Error(BoardLog::CellOutsideHolder,
                      "CELL: a cell outside its holder cannot change places");
      DoMoveBack();
      return;
    }
    eng::Tweens& tweens = engine().Sys<eng::Tweens>();
    // Both slots are set to scale 1 before the cells change parents; with world poses kept, a
    // slot's passing scale would otherwise end up in the cells.
    mineHolder->transform()->SetLocalScale(glm::vec3(1.0f));
    theirHolder->transform()->SetLocalScale(glm::vec3(1.0f));
    // The slots' records and the parents below must change together, because ChooseTarget goes by
    // `cell` and Holder by the parent.
    std::swap(mineHolder->cell, theirHolder->cell);
    tweens.LocalMove(transform(), glm::vec3(0.0f), kMoveBackTime).SetEase(eng::Ease::OutBack);
    tweens.KillTarget(other->transform());
    tweens.LocalMove(other->transform(), glm::vec3(0.0f), kMoveBackTime)
        .SetEase(eng::Ease::OutBack);
    // Each keeps its world position, so both glide into their new slots.
    eng::Transform* mineParent = transform()->parent();
    // Both parents are read before the first SetParent, which already changes what
    // transform()->parent() answers.
    eng::Transform* theirParent = other->transform()->parent();
    transform()->SetParent(theirParent, true);
    other->transform()->SetParent(mineParent, true);
    std::swap(PSEmpty, other->PSEmpty);  // the slot's effect stays with the slot
    PlaySound(Constants::SOUND_RELEASE, 0.0f);
  }
  // Comes after the slots, records and parents have all been changed, so the save sees the
  // finished move.
  controller->Save();
}

void Cell::DropOnLauncher(Launcher* pad) {
  GameController* controller = gc();
  // Launching not allowed: the cell glides to the world position it had at the press, and no pad
  // is touched.
  if (!controller || !controller->allowLaunch) {
    engine()
        .Sys<eng::Tweens>()
        .Move(transform(), startPos, kMoveBackTime)
        .SetEase(eng::Ease::OutBack);
    return;
  }
  eng::Log::Info(BoardLog::PutToLauncher, "Put to Launcher!");
  // A pad counts as taken while a rocket is assigned to it, not only while it has a rocket
  // object: after a castle falls (or the kill zone takes its rocket) an assigned pad has none
  // until its next launch, and a second cell must not be linked to it meanwhile.
  if (pad->IsEmpty() && !pad->rocketData()) {
    SetLinkedLauncher(pad);
    // Set at once and without a glide, as the rocket has been handed to the pad and the cell just
    // returns to its slot.
    transform()->SetPosition(startPos);
  } else {
    DoMoveBack();
  }
}

// Local zero is the middle of whichever slot is the parent, so no remembered position is needed.
void Cell::DoMoveBack() {
  engine()
      .Sys<eng::Tweens>()
      .LocalMove(transform(), glm::vec3(0.0f), kMoveBackTime)
      .SetEase(eng::Ease::OutBack);
}

// References to the cell's own parts are redirected to their copies, while looked-up ones are
// emptied and found again on first use. The pad link and the target are dropped, because a copy
// that kept the link would share one pad with its original.
void Cell::RemapReferences(const eng::CloneMap& map) {
  map.Remap(PSMerge);
  map.Remap(PSEmpty);
  map.Remap(capsule);
  map.Remap(dropHighlight);
  gc_.reset();
  rocketManager.reset();
  model_ = map.Map(model_.get());
  m_placeholder = nullptr;
  m_placeholderObject.reset();
  linkedLauncher.reset();
  target_.reset();
}

}  // namespace game
