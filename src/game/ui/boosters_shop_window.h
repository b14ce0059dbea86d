// BoostersShopWindow: the modal shop that sells the permanent boosters (laser, rocket damage,
// earnings) one level at a time for coins.
//
// Show() builds one row (BoosterItem, a clone of `itemTemplate` under `content`) per record of
// the player's booster list, in list order; Close() destroys them again. Rows of an earlier
// showing that was never closed are replaced, so a row never appears twice.
//
// Purchases (onPurchase): "OnPurchase booster: <Laser|Rocket|Earning>" is logged; while the
// tutorial's laser-upgrade step ("TutorialUpgradeLaser") is current only the laser sells; a
// price above the coins is ignored silently. A purchase takes the coins (COINS_CHANGED), raises
// the level (BOOST_INCREASE, which refreshes every row), saves the game, and then triggers
// LASER_DAMAGE_BOOST_INCREASE / ROCKET_DAMAGE_BOOST_INCREASE / INCOMING_EARNINGS_BOOST_INCREASE
// with the level before the purchase as its one parameter.
//
// Closing (onCloseClick, bound to the shop's close button by the scene; the base close button is
// not used, since it would leave the tutorial): nothing while any tutorial step is current; with
// TutorialStep 3 and the laser bought, the tutorial's laser-shot step
// ("TutorialTapToLaserShotState") is requested instead of play; otherwise the interstitial of
// placement "shop_boosters" is asked for (the ad manager applies its pacing) and play resumes.
//
// The tutorial's laser-upgrade step opens and closes the window itself and points its finger at
// getLaserTutorialPos() under getLaserTutorialParent().
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "game/ui/booster_item.h"
#include "game/ui/ui_base_window.h"

namespace game {

class BoostersShopWindow : public UIBaseWindow {
 public:
  static constexpr const char* kName = "BoostersShopWindow";
  static constexpr const char* kPlacement = "shop_boosters";
  static constexpr const char* kTutorialUpgradeState = "TutorialUpgradeLaser";
  static constexpr const char* kTutorialShotState = "TutorialTapToLaserShotState";
  // TutorialStep value while the boosters part of the tutorial is waiting or under way.
  static constexpr int kTutorialBoostersStep = 3;

  // ---- scene-set ----
  eng::Ref<eng::GameObject> itemTemplate;  // one row, carrying a BoosterItem; kept inactive
  eng::Ref<eng::GameObject> content;       // the list node that receives the rows

  // The rows of the current showing, in list order (empty while closed).
  std::vector<eng::Ref<eng::GameObject>> tmpContainer;

  void Show() override;
  void Close() override;

  void onPurchase(BoosterItem* item);
  void onCloseClick();

  // The finger anchor of the first laser row, or null when there is none.
  eng::GameObject* getLaserTutorialPos() const;
  // The parent node of `content`, under which the tutorial moves its finger.
  eng::Transform* getLaserTutorialParent() const;

 private:
  void ClearRows();
};

}  // namespace game
