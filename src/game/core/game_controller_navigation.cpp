// GameController: navigation between the screen states, the first state at start-up, and the
// back key. Every operation is a request under the machine's deferred rules; requests from a
// state where they are not allowed are ignored without a word (apart from the logs the calls
// always write).
#include <string_view>

#include "engine/input.h"
#include "engine/log.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/game_states.h"
#include "game/services/ad_manager.h"

namespace game {

namespace {

// The six tutorial steps, by state name: the states themselves come with the tutorial, and a
// name test keeps this rule true before and after they are registered.
constexpr std::string_view kTutorialStates[] = {
    "TutorialStep01State",         "TutorialStep02State",  "TutorialStep03State",
    "TutorialTapToLaserShotState", "TutorialUpgradeLaser", "TutorialTapToUpgradeShopState"};

}  // namespace

bool GameController::TutorialIsActive() const {
  const std::string_view current = GetCurrentStateName();
  for (std::string_view name : kTutorialStates)
    if (current == name) return true;
  return false;
}

// staged: the tutorial's branches (a first launch into TutorialStep01State; saved steps 5, 4
// and 3 into TutorialTapToLaserShotState, TutorialUpgradeLaser, TutorialTapToUpgradeShopState)
// join here with the tutorial states. Until then a first launch plays as a loaded game whose
// tutorial is finished, and every saved step takes the offline-earnings road.
void GameController::RequestFirstState(bool loaded) {
  if (!loaded) TutorialStep = TutorialMaxStep;
  ChangeState<ShowOfflineEarningsState>();
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(false);
}

void GameController::CheckBackKey() {
  eng::Input* input = engine().FindSys<eng::Input>();
  if (!input || !input->BackKeyUp()) return;
  if (IsCurrent<ShopState>()) GoToGame();
  // The change to play is only pending, so the same release does not also quit.
  if (IsCurrent<GamePlayState>()) engine().Quit();
}

void GameController::GoToShop() {
  if (IsCurrent<GamePlayState>()) ChangeState<ShopState>();
}

void GameController::GoToSettings() {
  if (IsCurrent<GamePlayState>()) ChangeState<SettingsState>();
}

void GameController::GoToLevelComplete() {
  ChangeState<LevelCompleteState>();
}

void GameController::GoToCrystalsShop() {
  eng::Log::Info("GoToCrystalsShop");
  if (IsCurrent<GamePlayState>() || IsCurrent<ShopState>() ||
      IsCurrent<ShowOfflineEarningsState>() || IsCurrent<UpgradeRocketState>()) {
    InAppPurchasedId.clear();
    ChangeState<CrystalsShopState>();
  }
}

void GameController::GoToBoostersShop() {
  eng::Log::Info("GoToBoostersShop");
  EventManager::TriggerEvent(GameEvent::SHOW_BOOST_SHOP);
  if (IsCurrent<GamePlayState>()) ChangeState<BoostersShopState>();
}

void GameController::GoToInAppPurchaseResult(const std::string& inAppId) {
  eng::Log::Info("GoToInAppPurchaseResult");
  if (IsCurrent<CrystalsShopState>()) {
    InAppPurchasedId = inAppId;
    ChangeState<InAppPurchaseResultState>();
  }
}

void GameController::ShowInAppPurchaseResult(const std::string& inAppId) {
  eng::Log::Info("GoToInAppPurchaseResult");
  if (IsCurrent<GamePlayState>()) {
    InAppPurchasedId = inAppId;
    ChangeState<InAppPurchaseResultState>();
  }
}

void GameController::GoToGame() {
  if (!IsCurrent<GamePlayState>()) ChangeState<GamePlayState>();
}

void GameController::GoToRateMe() {
  ChangeState<RateMeState>();
}

}  // namespace game
