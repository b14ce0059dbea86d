/*
 * Carries out what the tutorial steps ask of the overlay: it toggles buttons, looks up cells that
 * hold rockets, and reports what the finger points at and where it is. Both cell lookups share one
 * walk over the controller's board and differ only in when they stop it. Update works on its own,
 * hiding the finger while a rocket is being dragged.
 */
#include "game/ui/tutorial.h"

#include <utility>

#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_rect.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/core/game_controller.h"

namespace game {

namespace {

void SetInteractable(const eng::Ref<eng::Button>& button, bool value) {
  if (button) button->interactable = value;
}

// The board's cells in board order, skipping holes in a partly built board.
template <class Fn>
void ForEachCellWithRocket(Fn&& fn) {
  // The callback returns true to end the walk and false to go on. Without a controller it is never
  // called, so callers keep whatever values they had.
  GameController* gc = GameController::Instance();
  if (!gc) return;
  for (CellPlace* holder : gc->cells) {
    Cell* cell = holder ? holder->cell : nullptr;
    if (cell && !cell->Empty() && fn(cell)) return;
  }
}

}  // namespace

void Tutorial::ShowBuyButton(bool value) {
  SetInteractable(buyButton, value);
}

void Tutorial::ShowShopButton(bool value) {
  SetInteractable(shopButton, value);
}

void Tutorial::ShowUpgradeButton(bool value) {
  SetInteractable(upgradeButton, value);
}

void Tutorial::SetPlatforms() {
  ForEachCellWithRocket([this](Cell* cell) {
    // The walk never stops early, so platform2 is overwritten by each later rocket: with three on
    // the board and platform1 empty at the start, platform2 ends as the third. A platform1 kept
    // from an earlier call is not replaced.
    if (!platform1) {
      platform1 = cell->gameObject();
    } else {
      platform2 = cell->gameObject();
    }
    return false;
  });
}

eng::GameObject* Tutorial::GetUsedPlatform() const {
  eng::GameObject* used = nullptr;
  ForEachCellWithRocket([&used](Cell* cell) {
    used = cell->gameObject();
    return true;
  });
  return used;
}

void Tutorial::SetPointing(FingerMode mode, std::string target, std::string from) {
  m_mode = mode;
  // The mode decides which names survive: None clears both, and Push drops `from`, so readers
  // never see a name left from an earlier step.
  m_target = mode == FingerMode::None ? std::string() : std::move(target);
  m_from = mode == FingerMode::Drag ? std::move(from) : std::string();
}

glm::vec2 Tutorial::FingerCanvasPosition() const {
  const eng::GameObject* f = finger.get();
  const eng::RectTransform* rect = f ? f->GetComponent<eng::RectTransform>() : nullptr;
  if (!rect) return glm::vec2(0.0f);
  // The outermost canvas: the finger may hang inside a window that has a canvas of its own.
  const eng::Canvas* root = nullptr;
  // The walk runs to the top without stopping, so the last canvas found is the outermost one.
  for (const eng::Transform* t = &f->transform(); t; t = t->parent())
    if (const eng::Canvas* c = t->gameObject()->GetComponent<eng::Canvas>()) root = c;
  const eng::Screen& screen = f->engine().screen;
  const glm::vec2 centre(screen.width * 0.5f, screen.height * 0.5f);
  const float scale = root ? root->scaleFactor() : 1.0f;
  // Pixels from the screen centre, divided by the canvas scale: on a 1080 x 1920 screen at scale
  // 2, a pivot at (740, 1160) is (200, 200) from the centre and gives (100, 100).
  return (rect->ScreenPosition() - centre) / (scale > 0.0f ? scale : 1.0f);
}

const char* FingerModeName(Tutorial::FingerMode mode) {
  switch (mode) {
    case Tutorial::FingerMode::Push:
      return "push";
    case Tutorial::FingerMode::Drag:
      return "drag";
    case Tutorial::FingerMode::None:
      break;
  }
  return "none";
}

void Tutorial::Update() {
  if (!fingerLook) return;
  bool carried = false;
  if (GameController* gc = GameController::Instance())
    for (CellPlace* holder : gc->cells)
      if (holder && holder->cell && holder->cell->dragging()) carried = true;
  // Written every frame from the current drag state, so the finger comes back without any release
  // event.
  fingerLook->alpha = carried ? 0.0f : 1.0f;
}

}  // namespace game
