/*
 * Builds the boosters shop's rows, carries out purchases and decides where closing the window
 * leads. Show clones a row per record and ties its buy button to onPurchase, which makes all its
 * checks before it changes coins or level. tmpContainer keeps the rows of the current showing,
 * where getLaserTutorialPos searches for the laser. ClearRows empties the list both before a new
 * fill and on closing.
 */
#include "game/ui/boosters_shop_window.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/battlefield/booster_manager.h"
#include "game/core/currency.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/tutorial_states.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_log_ids.h"

namespace game {

namespace {

// Earning leaves the switch by break, so the final return serves it and would also serve a value
// without a case. With no default label, a compiler can warn when an enumerator is added but not
// handled here.
GameEvent PurchaseEvent(BoostersType type) {
  switch (type) {
    case BoostersType::Laser:
      return GameEvent::LASER_DAMAGE_BOOST_INCREASE;
    case BoostersType::Rocket:
      return GameEvent::ROCKET_DAMAGE_BOOST_INCREASE;
    case BoostersType::Earning:
      break;
  }
  return GameEvent::INCOMING_EARNINGS_BOOST_INCREASE;
}

bool IsCurrent(const GameController& gc, std::string_view state) {
  return state == gc.GetCurrentStateName();
}

}  // namespace

void BoostersShopWindow::Show() {
  UIBaseWindow::Show();
  // Old rows go before the checks below, so a showing that stops at one of them has an empty list
  // instead of stale rows.
  ClearRows();
  GameController* gc = GameController::Instance();
  BoosterManager* bm = gc ? gc->GetBoosterManager() : nullptr;
  if (!bm || !bm->BoostersData()) {
    eng::Log::Error(BoostersShopLog::NoBoosterList,
                    "BOOSTERS SHOP: no booster manager or booster list; the shop stays empty");
    return;
  }
  if (!itemTemplate || !content) {
    eng::Log::Error(BoostersShopLog::NoRowTemplate,
                    "BOOSTERS SHOP: the row template or the list content is not set");
    return;
  }
  // A copy: a row's Init cannot change the list, but the window must not depend on that.
  const BoosterUserList records = *bm->BoostersData();
  for (const BoosterUserData& record : records) {
    eng::GameObject* row = engine().Instantiate(itemTemplate.get(), &content->transform(), false);
    row->transform().SetLocalPosition(glm::vec3(0.0f));
    row->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    row->name = "row";  // the automation driver reaches rows as BoostersShopWindow/row:N
    tmpContainer.emplace_back(row);
    row->SetActive(true);
    BoosterItem* item = row->GetComponent<BoosterItem>();
    if (!item) continue;
    item->Init(record);
    // The button keeps this callback beyond the loop, so it holds an eng::Ref and tests it on each
    // click instead of relying on the bare item pointer.
    eng::Ref<BoosterItem> ref(item);
    item->SetBuyButtonListener([this, ref] {
      if (ref) onPurchase(ref.get());
    });
  }
}

void BoostersShopWindow::Close() {
  ClearRows();
  UIBaseWindow::Close();
}

void BoostersShopWindow::ClearRows() {
  if (content) {
    // The child list is copied first, so a Destroy that alters it cannot upset the loop. Every
    // child of content is destroyed, not just the rows in tmpContainer, so the row template must
    // not be parented there.
    const std::vector<eng::Transform*> rows = content->transform().children();
    for (eng::Transform* child : rows) engine().Destroy(child->gameObject());
  }
  tmpContainer.clear();
}

void BoostersShopWindow::onPurchase(BoosterItem* item) {
  if (!item) return;
  const BoostersType t = item->BoosterType();
  eng::Log::Info(BoostersShopLog::PurchaseBooster,
                 std::string("OnPurchase booster: ") + BoostersTypeName(t));
  GameController* gc = GameController::Instance();
  BoosterManager* bm = gc ? gc->GetBoosterManager() : nullptr;
  if (!bm) return;
  if (IsCurrent(*gc, kTutorialUpgradeState) && t != BoostersType::Laser) return;
  const float price = bm->getBoosterPriceNextLevel(t);
  // Price and level are read before the increase: the closing event reports the old level. Going
  // from level 4 to 5 sends "4".
  const int old = bm->getBosterLevel(t);
  // The cap is checked apart from the price, so a booster at its last level is refused however
  // many coins there are. With a maximum of 10, level 9 can still be raised and level 10 cannot.
  if (old >= MaxBoosterLevel(bm->BoostersGameData(), t)) {
    eng::Log::Warning(BoostersShopLog::AtLastFinitePrice,
                      std::string("BOOSTERS SHOP: ") + BoostersTypeName(t) +
                          " is at its last level with a finite price; nothing is bought");
    return;
  }
  if (!item->ifAvailablIncreate(t)) return;
  // Coins are taken before the level rises, because raising it refreshes the rows, and they
  // compare the new price with the coins left. Saving comes after both changes, so the saved game
  // holds the payment together with the level.
  gc->SetCoins(AddCoins(gc->Coins(), -static_cast<double>(price)));
  bm->increaseBoostLevel(t);
  gc->Save();
  EventManager::TriggerEvent(PurchaseEvent(t), EventArgs{std::to_string(old)});
}

void BoostersShopWindow::onCloseClick() {
  GameController* gc = GameController::Instance();
  if (!gc) return;
  if (gc->TutorialIsActive()) return;  // the tutorial closes the shop itself
  BoosterManager* bm = gc->GetBoosterManager();
  // A player who bought the laser on their own still gets the laser step of the tutorial.
  if (gc->TutorialStep == kTutorialBoostersStep && bm &&
      bm->getBosterLevel(BoostersType::Laser) > 0) {
    gc->ChangeState<TutorialTapToLaserShotState>();
    return;
  }
  if (AdManager* ads = AdManager::Instance()) {
    // The placement is set before the events and the ad request, so whatever reads it during those
    // calls finds this shop's name.
    ads->CurrentPlacement = kPlacement;
    EventManager::TriggerEvent(GameEvent::INTERSTITIAL_ADS_STARTED, EventArgs{kPlacement});
    EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED, EventArgs{"interstitial", kPlacement});
    ads->ShowInterstitialAd();
  }
  // Play resumes with or without an ad manager, and the ad's outcome is not awaited here.
  gc->GoToGame();
}

eng::GameObject* BoostersShopWindow::getLaserTutorialPos() const {
  for (const eng::Ref<eng::GameObject>& row : tmpContainer) {
    // Rows whose reference has gone empty are skipped, as are rows without a BoosterItem.
    const BoosterItem* item = row ? row->GetComponent<BoosterItem>() : nullptr;
    if (item && item->BoosterType() == BoostersType::Laser) return item->TutorialPos();
  }
  return nullptr;
}

eng::Transform* BoostersShopWindow::getLaserTutorialParent() const {
  return content ? content->transform().parent() : nullptr;
}

}  // namespace game
