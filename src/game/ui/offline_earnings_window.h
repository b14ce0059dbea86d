// OfflineEarningsWindow: what the rockets earned while the player was away, and three ways to
// collect it: plain (1x), doubled for a rewarded advert (2x, "offline_earning_window"), tripled
// for 3 crystals (3x).
//
// The reward is the game controller's offlineReward R (set by the offline-earnings state before it
// opens the window); the buttons include the incoming-earnings boost E (percent), the headline
// does not: OFFLINE_EARNINGS + " " + shortened(R) + " $". The 2x button is opaque only while a
// rewarded advert has been reported loaded since the window was first shown (and not used since);
// the 3x button is dimmed when the player holds fewer than 3 crystals, and then pays the plain
// reward and opens the crystal shop.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_widgets.h"
#include "game/core/event_listener.h"
#include "game/ui/ui_base_window.h"

namespace game {

class OfflineEarningsWindow : public UIBaseWindow {
 public:
  static constexpr const char* kName = "OfflineEarningsWindow";
  static constexpr float kAdMultiplier = 2.0f;
  static constexpr float kCrystalMultiplier = 3.0f;
  static constexpr int kCrystalCost = 3;
  static constexpr float kDimmedAlpha = 0.5f;
  static constexpr float kUsableAlpha = 1.0f;

  // ---- scene-set ----
  eng::Ref<eng::Button> btnForAd;
  eng::Ref<eng::Button> btnForCrystals;
  eng::Ref<eng::Text> coinsLabel;
  eng::Ref<eng::CanvasGroup> button2xCanvasGroup;
  eng::Ref<eng::CanvasGroup> button3xCanvasGroup;
  eng::Ref<eng::Text> adButtonText;
  eng::Ref<eng::Text> crystalButtonText;
  std::string OFFLINE_EARNINGS = "While you were away your  rockets earned";

  void Show() override;
  void ShowAd();
  void TakeDoubleReward(bool shown);
  void TakeReward();
  void TakeRewardForCrystals();
  void OnRewardLoaded(const EventArgs* parameters);
  bool IsRewardLoaded() const { return m_isRewardLoaded; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool m_isRewardLoaded = false;
  eng::UiEvent::ListenerId m_adListener = 0;
  eng::UiEvent::ListenerId m_crystalsListener = 0;
};

}  // namespace game
