/*
 * Reports the tutorial for the snapshot from two sources: the game controller gives the step and
 * the state name, and the UI's overlay gives visibility and the finger. Locked adds the heads-up
 * display buttons that are not interactable at the moment. A missing UI or overlay leaves the
 * defaults in place.
 */
#include "app/automation_tutorial_state.h"

#include "engine/game_object.h"
#include "engine/ui_widgets.h"
#include "game/core/game_controller.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_controller.h"

namespace app {

namespace {

using nlohmann::json;

json Locked() {
  json locked = json::array();
  game::UIController* ui = game::UIController::Instance();
  game::InGameUI* hud = ui ? ui->GameUI() : nullptr;
  if (!hud) return locked;
  // Null buttons are skipped, and an empty result also covers a missing display.
  for (const eng::Ref<eng::Button>* b :
       {&hud->btnBuyRocket, &hud->btnShop, &hud->btnUpgrade, &hud->btnCrystalsShop,
        &hud->btnBoosterPanel, &hud->btnSettings})
    if (*b && !(*b)->interactable) locked.push_back((*b)->gameObject()->name);
  return locked;
}

}  // namespace

json TutorialSnapshot(game::GameController& gc) {
  json t;
  t["step"] = gc.TutorialStep;
  t["state"] = gc.TutorialIsActive() ? json(gc.GetCurrentStateName()) : json(nullptr);
  game::UIController* ui = game::UIController::Instance();
  game::Tutorial* overlay = ui ? ui->Tutorial() : nullptr;
  t["active"] = overlay && overlay->gameObject()->activeInHierarchy();
  json finger{{"mode", "none"}, {"target", nullptr}, {"from", nullptr}, {"x", 0.0f}, {"y", 0.0f}};
  // The finger is read whenever the overlay exists, even while it is hidden, so "active" has to be
  // checked as well.
  if (overlay) {
    finger["mode"] = game::FingerModeName(overlay->Pointing());
    if (!overlay->PointingAt().empty()) finger["target"] = overlay->PointingAt();
    if (!overlay->PointingFrom().empty()) finger["from"] = overlay->PointingFrom();
    const glm::vec2 at = overlay->FingerCanvasPosition();
    finger["x"] = at.x;
    finger["y"] = at.y;
  }
  t["finger"] = finger;
  t["locked"] = Locked();
  return t;
}

}  // namespace app
