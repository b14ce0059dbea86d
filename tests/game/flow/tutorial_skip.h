// For the fixtures whose games start from play: what the end of the tutorial leaves behind, for
// a first launch whose tutorial a test leaves at once (the tutorial's own tests play it).
#pragma once

#include "game/core/game_controller.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_controller.h"

namespace game::test {

// Call once the game has left the tutorial's step for play: the step counted as finished, the
// overlay hidden and the heads-up display buttons it locked usable again.
inline void FinishSkippedTutorial(GameController& gc) {
  gc.TutorialStep = gc.TutorialMaxStep;
  UIController* ui = UIController::Instance();
  if (!ui) return;
  ui->HideTutorial();
  if (Tutorial* t = ui->Tutorial()) {
    t->ShowBuyButton(true);
    t->ShowShopButton(true);
    t->ShowUpgradeButton(true);
  }
}

}  // namespace game::test
