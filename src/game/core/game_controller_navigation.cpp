// GameController: navigation between the screen states, the first state at start-up, and the
// back key. Every operation is a request under the machine's deferred rules; requests from a
// state where they are not allowed are ignored without a word (apart from the logs the calls
// always write).
#include <initializer_list>
#include <string_view>

#include "engine/input.h"
#include "engine/log.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/flow_log_ids.h"
#include "game/flow/game_states.h"
#include "game/services/ad_manager.h"

namespace game {

bool GameController::RequestState(eng::State* state) {
  return state && m_flow.Request(*state);
}

void GameController::Update() {
  if (IsInitialized()) m_flow.Pump();
  eng::StateMachine::Update();
}

// By name, so that a stand-in state carrying a step's name (tools, tests) counts as that step.
bool GameController::TutorialIsActive() const {
  const std::string_view current = GetCurrentStateName();
  for (std::string_view name : {TutorialStep01State::kName, TutorialStep02State::kName,
                                TutorialStep03State::kName, TutorialTapToLaserShotState::kName,
                                TutorialUpgradeLaser::kName, TutorialTapToUpgradeShopState::kName})
    if (current == name) return true;
  return false;
}

// A first launch starts the tutorial; a game saved during the boosters part of the tutorial
// (steps 3 to 5) resumes it; any other game opens with the offline earnings.
void GameController::RequestFirstState(bool loaded) {
  if (!loaded) {
    ChangeState<TutorialStep01State>();
    return;
  }
  switch (TutorialStep) {
    case 5:
      ChangeState<TutorialTapToLaserShotState>();
      return;
    case 4:
      ChangeState<TutorialUpgradeLaser>();
      return;
    case 3:
      ChangeState<TutorialTapToUpgradeShopState>();
      return;
    default:
      break;
  }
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
  eng::Log::Info(FlowLog::GoToCrystalsShop, "GoToCrystalsShop");
  if (IsCurrent<GamePlayState>() || IsCurrent<ShopState>() ||
      IsCurrent<ShowOfflineEarningsState>() || IsCurrent<UpgradeRocketState>()) {
    InAppPurchasedId.clear();
    ChangeState<CrystalsShopState>();
  }
}

void GameController::GoToBoostersShop() {
  eng::Log::Info(FlowLog::GoToBoostersShop, "GoToBoostersShop");
  EventManager::TriggerEvent(GameEvent::SHOW_BOOST_SHOP);
  if (IsCurrent<GamePlayState>()) ChangeState<BoostersShopState>();
}

void GameController::GoToInAppPurchaseResult(const std::string& inAppId) {
  eng::Log::Info(FlowLog::GoToInAppPurchaseResult, "GoToInAppPurchaseResult");
  if (IsCurrent<CrystalsShopState>()) {
    InAppPurchasedId = inAppId;
    ChangeState<InAppPurchaseResultState>();
  }
}

void GameController::ShowInAppPurchaseResult(const std::string& inAppId) {
  eng::Log::Info(FlowLog::GoToInAppPurchaseResult, "GoToInAppPurchaseResult");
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
