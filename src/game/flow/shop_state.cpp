/*
 * Opens the shop window and header on entry; on exit it closes the window first and then decides
 * about the advert.
 */
#include "game/flow/shop_state.h"

#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_controller.h"

namespace game {

void ShopState::Enter() {
  eng::State::Enter();
  if (UIController* ui = UIController::Instance()) {
    ui->ShowWindow<ShopWindow>();
    ui->ShowHeader();
  }
}

void ShopState::Exit() {
  if (UIController* ui = UIController::Instance()) ui->CloseWindow<ShopWindow>();
  GameController* c = gc();
  if (c && !c->TutorialIsActive() && ShopWindow::ShowAdsOnExit()) {
    if (AdManager* ads = AdManager::Instance()) {
      // The placement is set and both events go out before the advert is asked for, so they report
      // an attempt, not an advert that was shown.
      ads->CurrentPlacement = kPlacement;
      EventManager::TriggerEvent(GameEvent::INTERSTITIAL_ADS_STARTED, EventArgs{kPlacement});
      EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED,
                                 EventArgs{"interstitial", kPlacement});
      ads->ShowInterstitialAd();
    }
  }
  eng::State::Exit();
}

}  // namespace game
