/*
 * Flips the controller's four input flags together and pairs ShowGameUI with HideGameUI, so play
 * is either fully open or fully closed. The controller and the interface are looked up at each use
 * and tested for null.
 */
#include "game/flow/game_play_state.h"

#include "game/battlefield/laser_strike.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {
void SetInput(GameController& gc, bool on) {
  gc.allowCameraDrag = on;
  gc.allowRocketDrag = on;
  gc.allowMove = on;
  gc.allowLaunch = on;
}
}  // namespace

void GamePlayState::Enter() {
  eng::State::Enter();
  if (GameController* c = gc()) SetInput(*c, true);
  if (UIController* ui = UIController::Instance()) ui->ShowGameUI();
}

void GamePlayState::Execute() {
  // Without a laserStrike the frame simply has no tap check.
  GameController* c = gc();
  if (c && c->laserStrike) c->laserStrike->CheckBuildingTap();
}

void GamePlayState::Exit() {
  if (GameController* c = gc()) SetInput(*c, false);
  if (UIController* ui = UIController::Instance()) ui->HideGameUI();
  eng::State::Exit();
}

}  // namespace game
