// NewRocketUnlockedWindow: announces a new best rocket after a merge raised the player's level.
//
// Opened by the new-rocket state; it shows rocket L (name, model, damage). OK leads on: at level
// 1 into the tutorial's third step (TutorialStep03State), at level 2 with the laser not bought
// (LaserDamageBoost exactly 1) into the boosters-shop step (TutorialTapToUpgradeShopState), at
// any other level back to play.
#pragma once

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "game/ui/ui_base_window.h"

namespace game {

class GameController;
class UIBar;

class NewRocketUnlockedWindow : public UIBaseWindow {
 public:
  static constexpr const char* kName = "NewRocketUnlockedWindow";

  // ---- scene-set ----
  eng::Ref<eng::Button> btnOk;
  eng::Ref<eng::Text> nameLabel;
  eng::Ref<eng::GameObject> modelContainer;
  eng::Ref<UIBar> damageLabel;  // its value shows the damage with its own prefix and suffix

  void Show() override;
  void ShowNewRocket();
  void TakeNewRocket();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  GameController* Controller();

  eng::Ref<GameController> m_gameController;
  eng::UiEvent::ListenerId m_okListener = 0;
};

}  // namespace game
