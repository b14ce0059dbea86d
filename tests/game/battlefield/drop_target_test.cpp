// Where a dragged rocket goes, on the game's own board and camera at the screen shapes a player
// may use, driven by sight as a hand drives it: the rocket is taken on its body (low, in the
// middle, high), carried until it is drawn over the slot or pad the player means, and let go.
// Every release must land there: a merge with a rocket of its level, a move or swap into any
// other slot, an assignment to a free pad. What is "drawn" is measured on the screen, from the
// corners of the meshes the player sees, not from the board's own bookkeeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/tween.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/drop_highlight.h"
#include "game/battlefield/launcher.h"
#include "game/game_world.h"
#include "game/services/ad_manager.h"

namespace game::test {
namespace drop_target_test {

struct Size {
  int width;
  int height;
};

// 9:16 small and large, 9:19.5, 9:21, 3:4, and a landscape desktop window.
const Size kSizes[] = {{360, 640}, {540, 960}, {444, 960}, {411, 960}, {720, 960}, {1280, 720}};

// Levels on the fifteen slots: five levels, three slots each, so every slot has partners to
// merge with and others to swap with, short and tall rockets among them.
int LevelOf(int holder) { return (holder % 5) * 4; }

// The box on the screen that a model covers, from the corners of its meshes' unit shapes; the
// model optionally moved by `shift` (world), to see it where it would stand.
struct ScreenBox {
  glm::vec2 lo{std::numeric_limits<float>::infinity()};
  glm::vec2 hi{-std::numeric_limits<float>::infinity()};
  glm::vec2 centre() const { return 0.5f * (lo + hi); }
};
ScreenBox Drawn(eng::Camera& cam, const eng::GameObject* model, glm::vec3 shift = glm::vec3(0)) {
  ScreenBox box;
  for (const eng::MeshRenderer* r : model->GetComponentsInChildren<eng::MeshRenderer>()) {
    const glm::mat4 m = r->transform()->LocalToWorld();
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 p(m * glm::vec4(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f,
                                      c & 4 ? 0.5f : -0.5f, 1.0f));
      const glm::vec2 s(cam.WorldToScreenPoint(p + shift));
      box.lo = glm::min(box.lo, s);
      box.hi = glm::max(box.hi, s);
    }
  }
  return box;
}

// The given slots show their levels again with their rockets home and off the pads (a drop
// changes at most the two slots it joins).
void ResetSlots(GameWorld& w, std::initializer_list<int> holders) {
  GameController& gc = w.gc();
  for (int i : holders) {
    Cell* cell = gc.cells[i]->cell;
    if (cell->LinkedLauncher()) cell->SetLinkedLauncher(nullptr);
    if (!cell->rocketData() || cell->rocketData()->ID != LevelOf(i)) cell->PlaceRocket(LevelOf(i));
    w.engine().Sys<eng::Tweens>().KillTarget(cell->transform());
    cell->transform()->SetLocalPosition(glm::vec3(0.0f));
  }
  w.Step();
}

int HolderIndex(const Cell* cell) {
  const std::vector<CellPlace*>& holders = GameController::Instance()->cells;
  for (std::size_t i = 0; i < holders.size(); ++i)
    if (holders[i]->cell == cell) return static_cast<int>(i);
  return -1;
}

class Hand {
 public:
  explicit Hand(GameWorld& w) : w_(w), cam_(*eng::Camera::main(w.engine())) {}

  // Takes the rocket of `cell` on its body: at the first of the heights (0 its foot, 1 its top
  // of what is drawn of it), from `first` on, where the press takes it; a rocket of the row in
  // front may hide part of it. False when no height does.
  bool Take(Cell* cell, const std::vector<float>& heights, std::size_t first) {
    for (std::size_t k = 0; k < heights.size(); ++k) {
      const float height = heights[(first + k) % heights.size()];
      const ScreenBox box = Drawn(cam_, cell->model());
      at_ = {box.centre().x, box.lo.y + height * (box.hi.y - box.lo.y)};
      Input().PushPointerDown(0, at_);
      w_.Step();
      if (Input().PressTarget() == cell->gameObject() && cell->dragging()) return true;
      Input().PushPointerUp(0, at_);
      w_.Step();
      ResetSlots(w_, {HolderIndex(cell)});
    }
    return false;
  }
  // Moves until `cell`'s rocket is drawn with its middle at `aim`; false when it never gets
  // there.
  bool CarryTo(Cell* cell, glm::vec2 aim) {
    for (int i = 0; i < 16; ++i) {
      const glm::vec2 miss = aim - Drawn(cam_, cell->model()).centre();
      if (i > 0 && glm::length(miss) < 1.0f) return true;
      at_ += miss;
      Input().PushPointerMove(0, at_);
      w_.Step();
    }
    return glm::length(aim - Drawn(cam_, cell->model()).centre()) < 1.0f;
  }
  void Release() {
    Input().PushPointerUp(0, at_);
    w_.Step();
  }

  // Where the middle of `carried`'s rocket is drawn when it stands at `foot`.
  glm::vec2 StandingAt(const Cell* carried, glm::vec3 foot) {
    return Drawn(cam_, carried->model(), foot - carried->transform()->position()).centre();
  }

 private:
  eng::Input& Input() { return w_.engine().Sys<eng::Input>(); }
  GameWorld& w_;
  eng::Camera& cam_;
  glm::vec2 at_{0.0f};
};

TEST(DropTargetTest, ARocketLetGoWhereItIsDrawnLandsThereAtEveryScreenShape) {
  const std::vector<float> kGrips = {0.25f, 0.5f, 0.75f, 0.9f};
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameWorld w;
    // No banner: its height was measured on the first screen, and this one is another.
    AdManager::Instance()->SetDisableNonRewardedAd(true);
    w.engine().screen.SetSize(size.width, size.height);
    GameController& gc = w.gc();
    gc.SetLevel(LevelOf(4) + 1);  // every merge here makes a level already reached
    w.Play();
    gc.cellsUnlocked = static_cast<int>(gc.cells.size());
    gc.launchersUnlocked = static_cast<int>(gc.launchers.size());
    gc.UpdateUnlocks();
    w.StepSeconds(0.5f);  // the camera fits the new shape
    Hand hand(w);
    DropHighlight* marker = gc.cells[0]->cell->dropHighlight;
    ASSERT_NE(marker, nullptr);
    const int slots = static_cast<int>(gc.cells.size());
    const int pads = static_cast<int>(gc.launchers.size());
    for (int i = 0; i < slots; ++i) ResetSlots(w, {i});

    std::size_t grip = 0;
    for (int from = 0; from < slots; ++from) {
      for (int to = 0; to < slots + pads; ++to) {
        if (to == from) continue;
        const bool onPad = to >= slots;
        SCOPED_TRACE("from slot " + std::to_string(from) + " to " +
                     (onPad ? "pad " + std::to_string(to - slots) : "slot " + std::to_string(to)));
        Cell* carried = gc.cells[from]->cell;
        ASSERT_TRUE(hand.Take(carried, kGrips, grip++)) << "no press on its body took it";

        CellPlace* slot = onPad ? nullptr : gc.cells[to];
        Launcher* pad = onPad ? gc.launchers[to - slots] : nullptr;
        Cell* aimed = slot ? slot->cell : nullptr;
        const glm::vec2 aim = onPad ? hand.StandingAt(carried, pad->transform()->position())
                                    : Drawn(*eng::Camera::main(w.engine()), aimed->model()).centre();
        ASSERT_TRUE(hand.CarryTo(carried, aim)) << "the rocket could not be drawn over it";

        // The highlight names the place a release takes, and what it does there.
        const bool merge = !onPad && LevelOf(to) == LevelOf(from);
        EXPECT_TRUE(marker->shown());
        EXPECT_EQ(marker->onPad(), onPad);
        EXPECT_EQ(marker->kind(), onPad  ? DropHighlight::Kind::Pad
                                  : merge ? DropHighlight::Kind::Merge
                                          : DropHighlight::Kind::Move);
        const glm::vec3 foot = onPad ? pad->transform()->position() : slot->transform()->position();
        EXPECT_LT(glm::length(marker->foot() - foot), 1e-3f);

        hand.Release();
        EXPECT_FALSE(marker->shown());
        if (onPad) {
          EXPECT_EQ(carried->LinkedLauncher(), pad);
        } else if (merge) {
          ASSERT_NE(slot->cell->rocketData(), nullptr);
          EXPECT_EQ(slot->cell->rocketData()->ID, LevelOf(from) + 1);
          EXPECT_TRUE(gc.cells[from]->cell->Empty());
        } else {
          EXPECT_EQ(slot->cell, carried);
        }
        if (onPad) ResetSlots(w, {from});
        else ResetSlots(w, {from, to});
      }
    }
  }
}


// A press anywhere on the drawn body of a rocket that nothing drawn covers takes that rocket:
// the empty slots in front of it, filled or never filled, take no press meant for it.
TEST(DropTargetTest, APressAnywhereOnAnUncoveredRocketTakesIt) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameWorld w;
    w.engine().screen.SetSize(size.width, size.height);
    GameController& gc = w.gc();
    w.Play();
    gc.cellsUnlocked = static_cast<int>(gc.cells.size());
    gc.UpdateUnlocks();
    // One slot in front was filled and emptied again; the others never held a rocket.
    gc.cells[7]->cell->PlaceRocket(0);
    gc.cells[7]->cell->Clear();
    gc.cells[7]->cell->SetRocketData(nullptr);
    for (int i = 0; i < 5; ++i) ResetSlots(w, {i});
    for (int i = 5; i < static_cast<int>(gc.cells.size()); ++i)
      ASSERT_TRUE(gc.cells[i]->cell->Empty());
    w.StepSeconds(0.5f);
    eng::Camera& cam = *eng::Camera::main(w.engine());
    eng::Input& input = w.engine().Sys<eng::Input>();
    for (int i = 0; i < 5; ++i) {
      Cell* cell = gc.cells[i]->cell;
      for (const float height : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        SCOPED_TRACE("slot " + std::to_string(i) + " at " + std::to_string(height));
        const ScreenBox box = Drawn(cam, cell->model());
        const glm::vec2 at{box.centre().x, box.lo.y + height * (box.hi.y - box.lo.y)};
        input.PushPointerDown(0, at);
        w.Step();
        const eng::GameObject* took = input.PressTarget();
        EXPECT_EQ(took ? took->Path() : "nothing", cell->gameObject()->Path());
        input.PushPointerUp(0, at);
        w.Step();
        ResetSlots(w, {i});
      }
    }
  }
}

}  // namespace drop_target_test
}  // namespace game::test
