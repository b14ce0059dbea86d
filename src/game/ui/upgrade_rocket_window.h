// UpgradeRocketWindow: the upgrade offer that interrupts a coin purchase in the rocket shop.
//
// Opened by the upgrade-offer state after the game controller stored the chosen rocket in
// RocketToUpgradeLevel. It shows the chosen rocket beside rocket L - 4 (the best one the shop
// sells for coins) and offers the better one for a rewarded advert ("upgrade_rocket") or for
// CRYSTALS_PRICE crystals. Declining places the chosen rocket; no outcome charges its coin price.
// An advert not watched to the end places nothing. The advert button is usable exactly while a
// rewarded advert is ready (refreshed on REWARDED_VIDEO_LOADED while shown and after a result),
// the crystal button while the player holds CRYSTALS_PRICE crystals; unusable ones are dimmed to
// alpha 0.5. Logs "upgrade level: " + (L - 4) when it is made.
#pragma once

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_widgets.h"
#include "game/core/event_listener.h"
#include "game/ui/ui_base_window.h"

namespace game {

class GameController;

class UpgradeRocketWindow : public UIBaseWindow {
 public:
  static constexpr const char* kName = "UpgradeRocketWindow";
  static constexpr float kDimmedAlpha = 0.5f;
  static constexpr int kUpgradeGap = 4;  // the offer is rocket L - 4

  // ---- scene-set ----
  eng::Ref<eng::Text> txtCurrentRocket;
  eng::Ref<eng::GameObject> modelContainerCurrentRocket;
  eng::Ref<eng::Text> txtUpgradeRocket;
  eng::Ref<eng::GameObject> modelUpgradeCurrentRocket;
  eng::Ref<eng::Button> btnAd;
  eng::Ref<eng::Button> btnCrystals;
  eng::Ref<eng::CanvasGroup> canvasBtnAd;        // found on btnAd at creation
  eng::Ref<eng::CanvasGroup> canvasBtnCrystals;  // found on btnCrystals at creation
  eng::Ref<eng::Text> priceInCrystals;

  void Show() override;
  void Close() override;
  void MakeWindow();
  void UpgradeForAd();
  void TakeUpgradeForAd(bool shown);
  void UpgradeForCrystals();
  void OnRewardLoaded(const EventArgs* parameters);
  void TakeRocket(int upgrLevel);

 protected:
  void Awake() override;
  void OnDestroy() override;

 public:
  void OnClickClose() override;

 private:
  GameController* Controller();
  void RefreshAdButton();
  void RefreshCrystalButton();

  eng::Ref<GameController> m_gameController;
  eng::UiEvent::ListenerId m_adListener = 0;
  eng::UiEvent::ListenerId m_crystalsListener = 0;
};

}  // namespace game
