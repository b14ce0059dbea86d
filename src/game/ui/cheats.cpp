/*
 * Connects developer shortcuts to the game controller and castle manager; each handler looks the
 * controller up when called and does nothing without one.
 */
#include "game/ui/cheats.h"

#include "engine/engine.h"
#include "game/battlefield/castle_manager.h"
#include "game/core/game_controller.h"

namespace game {

void Cheats::Awake() {
  // Only the Button component is passed to Destroy, and each reference may be unset.
  if (moneyButton) engine().Destroy(moneyButton.get());
  if (resetButton) engine().Destroy(resetButton.get());
}

void Cheats::GiveMoney() {
  if (GameController* gc = GameController::Instance()) gc->GiveMoneyCheat();
}

void Cheats::Reset() {
  if (GameController* gc = GameController::Instance()) gc->Reset();
}

void UIGameCheats::Awake() {
  // These buttons get their click handlers here, whereas Cheats adds no listeners for GiveMoney
  // and Reset.
  if (btnNextLevel) btnNextLevel->onClick.AddListener([this] { OnClickNextLevel(); });
  if (btnUpgradeRocket) btnUpgradeRocket->onClick.AddListener([this] { OnClickUpgradeRocket(); });
}

void UIGameCheats::OnClickNextLevel() {
  if (GameController* gc = GameController::Instance())
    if (CastleManager* cm = gc->GetCastleManager()) cm->NextCastle();
}

void UIGameCheats::OnClickUpgradeRocket() {
  if (GameController* gc = GameController::Instance()) gc->NewRocketCheat(1);
}

}  // namespace game
