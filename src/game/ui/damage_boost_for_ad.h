// DamageBoostForAd: the heads-up display's button that doubles the damage of every rocket (and
// of the laser) for a rewarded advert, for GameSettings::damageBoostMaxTime seconds.
//
// The button always stays on screen. Idle it shows its icon on NormalsSprite, dimmed to alpha
// 0.5 until a rewarded advert has been reported loaded; while the boost runs it shows
// ActivatedSprite, the time left ("MM:SS", AdBoostDisplay) and a dial that fills from 0 to 1 as
// the time passes. The look follows the controller's DPS_BOOST_ACTIVATED / DEACTIVATED only, so a
// boost restored from the saved game shows like a bought one.
//
// A click asks for the advert (placement "damage_boost") unless the boost runs already or no
// rewarded advert is available, in which case it does nothing and triggers nothing. On the
// outcome: not watched — DPS_BOOST_FOR_AD_FAIL, and the button keeps its loaded look; watched —
// the boost starts (DPS_BOOST_ACTIVATED), then DPS_BOOST_FOR_AD_SUCCESS.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_widgets.h"
#include "game/core/event_listener.h"

namespace game {

class GameController;

class DamageBoostForAd : public eng::Component {
 public:
  static constexpr const char* kName = "DamageBoostForAd";
  static constexpr const char* kPlacement = "damage_boost";

  // ---- scene-set ----
  eng::Ref<eng::Image> BoostIndicator;  // the dial (a filled image)
  eng::Ref<eng::GameObject> icon;
  eng::Ref<eng::Text> timer;
  eng::Ref<eng::Image> Bkg;
  std::string NormalsSprite;
  std::string ActivatedSprite;

  // ---- found on the own object at creation ----
  eng::Ref<eng::Button> m_btnDamageBoost;
  eng::Ref<eng::CanvasGroup> buttonCanvasGroup;

  bool IsRewardLoaded() const { return m_isRewardLoaded; }

  void OnClickDamageBoost();
  void ShowAd();
  // The ad manager's reward outcome (true: watched to the end).
  void OnAdShown(bool shown);

  // ---- bus handlers (parameters ignored) ----
  void OnBoostActivated(const EventArgs* parameters = nullptr);
  void OnBoostDeactivated(const EventArgs* parameters = nullptr);
  void OnRewardLoaded(const EventArgs* parameters = nullptr);

  void Awake() override;
  void Update() override;

 private:
  GameController* Controller();

  bool m_isRewardLoaded = false;
  eng::Ref<GameController> m_gameController;
};

}  // namespace game
