// BoosterItem: one row of the boosters shop — a booster's description, level, current and next
// value, and the coin price of its next level with the button that buys it.
//
// Rows are clones of the shop's row template, made on every showing of the shop and destroyed on
// every closing. Init fills a row for the player's record of one booster; UpdateItemState
// refreshes it, and from its first frame on the row does so on every booster purchase
// (BOOST_INCREASE) and castle hit (CASTLE_IMPACT), so the price colour follows the coins.
//
// What a row shows:
//  - level "Level " + (level + 1): a booster not bought yet reads "Level 1";
//  - the price as a shortened amount, in the window manager's BuyButtonColor when the coins cover
//    it (equal counts), else in its AlertColor; the buy button's CanvasGroup takes that colour's
//    alpha (the button itself stays usable, a purchase checks the coins again);
//  - the laser's values as shortened amounts (a damage factor), the other boosters' values as
//    plain decimals followed by " %" ("8 %", "1.5 %");
//  - at level 0 the catalog's m_descLevel0 when it has one, else m_desc (logged as it is set).
// The registrations stay when a row is destroyed: the bus skips and drops listeners of destroyed
// objects, so reopening the shop leaves nothing piling up.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/booster_data.h"
#include "game/core/event_listener.h"

namespace game {

class BoosterManager;

class BoosterItem : public eng::Cloneable<BoosterItem> {
 public:
  static constexpr const char* kName = "BoosterItem";

  // ---- scene-set (on the row template; re-pointed into each clone) ----
  eng::Ref<eng::Text> m_desc;
  eng::Ref<eng::Text> m_level;
  eng::Ref<eng::Text> m_price;
  eng::Ref<eng::Image> m_icon;
  eng::Ref<eng::Button> m_buyButton;
  BoostersType m_type = BoostersType::Laser;
  eng::Ref<eng::Text> m_mulCurr;
  eng::Ref<eng::Text> m_mulNext;
  eng::Ref<eng::GameObject> tutorialPos;  // where the tutorial's finger points on this row

  BoostersType BoosterType() const { return m_type; }
  eng::GameObject* TutorialPos() const { return tutorialPos.get(); }

  // Fills the row for the player's record of one booster.
  void Init(const BoosterUserData& data);
  // Refreshes price, level, colours and values; the parameters are ignored.
  void UpdateItemState(const EventArgs* parameters = nullptr);
  // True when the next level of `type` costs at most the coins.
  bool ifAvailablIncreate(BoostersType type);
  void SetBuyButtonListener(std::function<void()> callback);

  // The text of a booster value: shortened for the laser, plain decimal + " %" for the others.
  static std::string FormatValue(BoostersType type, float value);

  void Start() override;
  void RemapReferences(const eng::CloneMap& map) override;

 private:
  BoosterManager* Boosters();

  eng::Ref<BoosterManager> m_bm;
};

}  // namespace game
