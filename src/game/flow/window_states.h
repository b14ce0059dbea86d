// The screen states that only show one window while current and close it when left: the new
// rocket announcement, the upgrade offer, the level-complete reward, the crystal shop, the
// boosters shop, the purchase result, the rate-me dialog and settings. Each closes on exit the
// window it opened on entry, so windows never stack. How each state is reached is the game
// controller's navigation (GoTo...); the windows' buttons lead out again.
#pragma once

#include "game/flow/game_state.h"

namespace game {

// A new best rocket was reached by a merge: NewRocketUnlockedWindow.
class ShowNewRocketState : public GameState {
 public:
  static constexpr const char* kName = "ShowNewRocketState";
  void Enter() override;
  void Exit() override;
};

// A coin purchase turned into the upgrade offer: UpgradeRocketWindow, header hidden.
class UpgradeRocketState : public GameState {
 public:
  static constexpr const char* kName = "UpgradeRocketState";
  void Enter() override;
  void Exit() override;
};

// The last phase of the castle fell: LevelCompleteWindow with the header only. Left with the
// window still up, the window's own close runs, so the next castle is always brought in.
class LevelCompleteState : public GameState {
 public:
  static constexpr const char* kName = "LevelCompleteState";
  static constexpr const char* kWindow = "LevelCompleteWindow";
  void Enter() override;
  void Exit() override;
};

class CrystalsShopState : public GameState {
 public:
  static constexpr const char* kName = "CrystalsShopState";
  static constexpr const char* kWindow = "CrystalsShopWindow";
  void Enter() override;
  void Exit() override;
};

class BoostersShopState : public GameState {
 public:
  static constexpr const char* kName = "BoostersShopState";
  static constexpr const char* kWindow = "BoostersShopWindow";
  void Enter() override;
  void Exit() override;
};

// A crystal pack was bought: InAppPurchaseResultWindow for the controller's InAppPurchasedId.
class InAppPurchaseResultState : public GameState {
 public:
  static constexpr const char* kName = "InAppPurchaseResultState";
  static constexpr const char* kWindow = "InAppPurchaseResultWindow";
  void Enter() override;
  void Exit() override;
};

// The rate-me dialog; entering it saves the game.
class RateMeState : public GameState {
 public:
  static constexpr const char* kName = "RateMeState";
  static constexpr const char* kWindow = "RateMeDlg";
  void Enter() override;
  void Exit() override;
};

class SettingsState : public GameState {
 public:
  static constexpr const char* kName = "SettingsState";
  static constexpr const char* kWindow = "SettingsWindow";
  void Enter() override;
  void Exit() override;
};

}  // namespace game
