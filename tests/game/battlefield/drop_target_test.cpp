// Where a dragged rocket goes, on the game's own board and camera at the window sizes a player
// may use: the cell or pad under the pointer, however narrow the window. On a narrow window the
// distance from the camera (tens of world units) outweighs the pixels between two slots, so a
// measure that counts it picks a nearer cell, or nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/game_world.h"

namespace game::test {
namespace {

struct Size {
  int width;
  int height;
};

// 9:16 at four widths, three under 450 (where a measure with depth chose nothing at all for a
// pointer right on a pad or a slot), then 3:4, 9:19.5 and 9:21.
const Size kSizes[] = {{360, 640},   {400, 711}, {440, 782}, {540, 960},
                       {1080, 1920}, {600, 800}, {400, 867}, {411, 960}};

std::string PathOf(const eng::GameObject* object) {
  return object ? object->Path() : "nothing";
}

glm::vec2 ScreenOf(GameWorld& w, const eng::Transform* t) {
  return w.ScreenOf(t->position());
}

// Presses on `cell`, drags in a few steps to `to` and names the target chosen there (as it was
// named before the drop moved anything); the rocket is then released onto it.
std::string DragTo(GameWorld& w, Cell* cell, glm::vec2 to) {
  eng::PointerEventData data;
  data.position = data.pressPosition = ScreenOf(w, cell->transform());
  const glm::vec2 from = data.position;
  cell->OnPointerDown(data);
  for (int i = 1; i <= 6; ++i) {
    data.position = from + (to - from) * (static_cast<float>(i) / 6.0f);
    cell->OnDrag(data);
    w.Step();
  }
  const std::string chosen = PathOf(cell->target());
  cell->OnPointerUp(data);
  w.StepSeconds(0.6f);  // the rocket glides into its slot, the cap settles
  return chosen;
}

TEST(DropTargetTest, TheRocketGoesWhereThePointerIsAtEveryWindowSize) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameWorld w;
    w.engine().screen.SetSize(size.width, size.height);
    w.StepSeconds(0.5f);  // the camera fits the new aspect
    GameController& gc = w.gc();
    CellPlace* home = gc.cells[0];
    Cell* cell = home->cell;
    ASSERT_FALSE(cell->Empty()) << "a first launch has a rocket in the first cell";

    // Onto every open pad — right on it, and a finger's breadth off towards the board — then
    // back from it with a tap on the cell.
    for (const glm::vec2 off : {glm::vec2(0.0f), glm::vec2(0.0f, -3.0f)}) {
      for (int k = 0; k < gc.launchersUnlocked; ++k) {
        Launcher* pad = gc.launchers[k];
        EXPECT_EQ(DragTo(w, cell, ScreenOf(w, pad->transform()) + off), PathOf(pad->gameObject()));
        EXPECT_EQ(cell->LinkedLauncher(), pad) << "pad " << k;
        cell->OnPointerDown({});
        cell->OnPointerUp({});
        w.StepSeconds(0.6f);
        ASSERT_EQ(cell->LinkedLauncher(), nullptr);
      }
    }

    // Onto every other open slot: the rocket moves there.
    for (int k = 1; k < gc.cellsUnlocked; ++k) {
      CellPlace* slot = gc.cells[k];
      const std::string expected = PathOf(slot->cell->gameObject());
      EXPECT_EQ(DragTo(w, cell, ScreenOf(w, slot->transform())), expected);
      EXPECT_EQ(slot->cell, cell) << "cell " << k;
    }
  }
}

}  // namespace
}  // namespace game::test
