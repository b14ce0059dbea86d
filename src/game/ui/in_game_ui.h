// InGameUI: the heads-up display over the battlefield during play.
//
// Shows the crystal and coin counters, the damage per second, the current castle's hit points,
// the player's level and the price of the default rocket; carries the buy, rocket-shop, upgrade,
// crystal-shop, booster and settings buttons, a full-screen blocker and the free-rocket badge.
// Its parts (header, footer with the right-hand panel, building hit points) are switched
// separately by the window manager.
//
// Promises: button actions and bus listeners are registered at creation (listeners in a fixed
// order, never removed) and the objects of `hideInRelease` switched off. The display reads the
// economy only when a bus event says something changed, except the badge, which is refreshed
// every frame: on exactly when the free rocket's cooldown is over, the level is above 5 and a
// rewarded advert has been reported loaded since the last one was watched. The crystal counter
// shows a rise at once unless a reward window is up or on its way to fly the crystals in. The blocker covers
// the display from the fall of a castle until the next castle arrives (or the data is loaded).
// Absent optional parts are skipped silently.
#pragma once

#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "game/core/event_listener.h"

namespace game {

class GameController;
class UIBar;
class UIBarAnim;

class InGameUI : public eng::Component {
 public:
  static constexpr const char* kName = "InGameUI";
  // Trigger of the coin counter's animation when a purchase cannot be paid.
  static constexpr const char* kNotEnoughMoneyTrigger = "NotEnoughMoney";

  // ---- scene-set ----
  eng::Ref<eng::Button> btnBuyRocket;
  eng::Ref<eng::Button> btnShop;
  eng::Ref<eng::Button> btnUpgrade;
  eng::Ref<eng::Button> btnCrystalsShop;
  eng::Ref<eng::Button> btnBoosterPanel;
  eng::Ref<eng::GameObject> blocker;
  eng::Ref<eng::GameObject> HeaderPanel;
  eng::Ref<eng::GameObject> FooterPanel;
  eng::Ref<eng::GameObject> RightPanel;
  eng::Ref<eng::Button> btnSettings;
  eng::Ref<UIBar> crystalBar;  // must be a UIBarAnim
  eng::Ref<UIBar> hpBar;
  eng::Ref<UIBar> coinsBar;
  eng::Ref<UIBar> dpsBar;
  eng::Ref<eng::Text> rocketPriceLabel;
  eng::Ref<eng::Text> levelBar;
  eng::Ref<eng::GameObject> rocketForAdAvailableBadge;
  eng::Ref<eng::GameObject> buildingHP;
  std::vector<eng::Ref<eng::GameObject>> hideInRelease;
  eng::Ref<eng::Animator> coinsBarAnimator;  // may be absent

  // The crystal counter as the animated counter it must be; null when it is not one.
  UIBarAnim* CrystalBar() const;
  bool IsRewardLoaded() const { return m_isRewardLoaded; }

  void ShowHeader();
  void HideHeader();
  // Footer and right-hand panel together.
  void ShowFooter();
  void HideFooter();
  void ShowBuildingHP();
  void HideBuildingHP();

  // ---- bus handlers (parameters ignored) ----
  void UpdateHpBar(const EventArgs* parameters = nullptr);
  void UpdateCoinsBar(const EventArgs* parameters = nullptr);
  void UpdateCrystalsBar(const EventArgs* parameters = nullptr);
  void UpdateDPS(const EventArgs* parameters = nullptr);
  void UpdateLevel(const EventArgs* parameters = nullptr);
  void UpdateRocketPrice(const EventArgs* parameters = nullptr);
  void UpdateAll();
  void OnDataLoaded(const EventArgs* parameters);
  void OnCastleSwitch(const EventArgs* parameters);
  void OnNotEnoughMoney(const EventArgs* parameters);
  void OnRewardLoaded(const EventArgs* parameters);
  void OnRewardSuccess(const EventArgs* parameters);
  void OnCastleDestroyed(const EventArgs* parameters);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // True while a level-complete or purchase-result screen is up, pending or waiting its turn.
  bool RewardWindowFliesCrystals(GameController& c) const;
  // The game controller's single instance, cached on first use; null when there is none.
  GameController* gc();
  static void SetShown(const eng::Ref<eng::GameObject>& object, bool shown);

  bool m_isRewardLoaded = false;
  eng::Ref<GameController> m_gc;
};

}  // namespace game
