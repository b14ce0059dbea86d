/*
 * Lists the store's products as rows and follows a purchase from the button press to the credited
 * crystals. Show clears the old rows and calls fill, which chooses the products, has addItem clone
 * a row for each and sizes the content to match. A row's button passes its product id to
 * beginPurchase, and the store reports back through onPurchase. Scrolling to the top is left to
 * the first Update after Show, requested through needToScrol.
 */
#include "game/ui/crystals_shop_window.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_layout.h"
#include "engine/ui_rect.h"
#include "game/core/currency.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/crystals_shop_item.h"
#include "game/ui/ui_log_ids.h"

namespace game {

namespace {
InAppManager* Store() {
  GameController* gc = GameController::Instance();
  return gc ? gc->GetInAppManager() : nullptr;
}
}  // namespace

void CrystalsShopWindow::Show() {
  UIBaseWindow::Show();
  needToScrol = true;
  if (content) {
    // The children are copied because destroying them may change the list being walked.
    std::vector<eng::Transform*> old = content->transform().children();
    for (eng::Transform* child : old) engine().Destroy(child->gameObject());
  }
  fill();
}

std::vector<CrystalsShopItem*> CrystalsShopWindow::Rows() const {
  std::vector<CrystalsShopItem*> out;
  // Rows destroyed since the last fill are dropped, so the result can be shorter than totalItems.
  for (const eng::Ref<CrystalsShopItem>& r : m_rows)
    if (r) out.push_back(r.get());
  return out;
}

void CrystalsShopWindow::fill() {
  // Count and rows are reset before the early returns, so a fill that stops there leaves no
  // leftovers from the previous showing.
  totalItems = 0;
  m_rows.clear();
  if (!content) return;
  // The height of one row is its cell plus the gap, for example 400 + 50 = 450. Without a grid the
  // earlier itemHeight stays. totalHeight multiplies this by the number of items, which fits a
  // grid of one column.
  if (auto* grid = content->GetComponent<eng::GridLayoutGroup>())
    itemHeight = grid->cellSize.y + grid->spacing.y;
  InAppManager* store = Store();
  if (!store) {
    eng::Log::Error(CrystalsShopLog::NoStoreManager,
                    "CRYSTALS SHOP: no in-app store manager; the shop stays empty");
    return;
  }
  std::vector<const InAppData*> chosen;
  if (!m_inAppSort.empty()) {
    for (const std::string& id : m_inAppSort)
      if (const InAppData* d = store->getInAppData(id)) chosen.push_back(d);
  } else {
    for (auto it = store->inAppsData.rbegin(); it != store->inAppsData.rend(); ++it)
      chosen.push_back(&*it);
  }
  AdManager* ads = AdManager::Instance();
  // Without an ad manager adverts count as still on, so the non-consumable product stays listed.
  const bool adsOff = ads && ads->DisableNonRewardedAd();
  for (const InAppData* d : chosen) {
    if (d->m_productType == ProductType::NonConsumable && adsOff) continue;
    addItem(*d);
  }
  if (auto* rect = content->GetComponent<eng::RectTransform>()) {
    // Six rows of 450 with a bottom margin of 100 give a height of 2800. This must follow the
    // loop, since totalHeight depends on the totalItems that addItem counts up.
    rect->sizeDelta = {0.0f, totalHeight()};
    rect->anchoredPosition = {0.0f, 0.0f};
  }
  content->transform().SetLocalPosition(glm::vec3(0.0f));
}

void CrystalsShopWindow::addItem(const InAppData& inapp) {
  if (!itemTemplate) return;
  eng::GameObject* row = engine().Instantiate(itemTemplate.get(), &content->transform(), false);
  row->transform().SetLocalPosition(glm::vec3(0.0f));
  row->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  row->name = "row";  // the automation driver reaches rows as CrystalsShopWindow/row:N
  row->SetActive(true);
  auto* item = row->GetComponent<CrystalsShopItem>();
  // A clone without a CrystalsShopItem is not counted, so it adds nothing to the content height.
  if (!item) return;
  item->m_amount = inapp.amount;
  item->m_discountStr = inapp.m_discount;
  if (item->m_name) item->m_name->text = inapp.name;
  item->id = inapp.id;
  const bool adsProduct = inapp.m_productType == ProductType::NonConsumable;
  eng::Image* shows = adsProduct ? item->m_iconAds.get() : item->m_icon.get();
  eng::Image* hides = adsProduct ? item->m_icon.get() : item->m_iconAds.get();
  if (shows) shows->sprite = inapp.icon;
  if (hides) hides->gameObject()->SetActive(false);
  if (item->m_buyButton) {
    // The id is copied into the listener because the click comes long after this call, when the
    // inapp reference may no longer be valid.
    const std::string id = inapp.id;
    item->m_buyButton->onClick.AddListener([this, id] { beginPurchase(id); });
  }
  m_rows.emplace_back(item);
  ++totalItems;
}

void CrystalsShopWindow::Update() {
  if (!needToScrol) return;
  if (scrollRect) {
    const float h = totalHeight();
    scrollRect->SetHorizontalNormalizedPosition(1.0f);
    // A vertical position of 1 is the top of the list, and the margin is taken off as a share of
    // the height: 100 of 2000 gives 0.95. The test for h avoids a division by zero.
    scrollRect->SetVerticalNormalizedPosition(h > 0.0f ? 1.0f - topMargin / h : 1.0f);
  }
  // The request is cleared even without a scroll rect, so each Show positions the list once and
  // the player can scroll freely afterwards.
  needToScrol = false;
}

void CrystalsShopWindow::beginPurchase(const std::string& productID) {
  InAppManager* store = Store();
  // This check comes before the wait screen goes up, because in this class only onPurchase takes
  // it down, and a purchase that was not started would bring no answer.
  if (!store || !store->isInitialized()) return;
  if (m_waitScreen) m_waitScreen->SetActive(true);
  store->beginPurchase(productID,
                       [this](const std::string& id, const std::string& receipt,
                              InAppManager::PURCHASE_ERROR err) { onPurchase(id, receipt, err); });
}

void CrystalsShopWindow::onPurchase(const std::string& productID, const std::string& /*receipt*/,
                                    InAppManager::PURCHASE_ERROR err) {
  eng::Log::Info(CrystalsShopLog::Purchase, "CrystalsShop:onPurchase: " + productID);
  if (m_waitScreen) m_waitScreen->SetActive(false);
  if (err != InAppManager::PURCHASE_ERROR::OK) return;
  GameController* gc = GameController::Instance();
  if (!gc) return;
  InAppManager* store = gc->GetInAppManager();
  if (store) gc->SetCrystals(AddCrystals(gc->Crystals(), store->getInAppAmount(productID)));
  EventManager::TriggerEvent(GameEvent::PURCHASE_SUCCESS, EventArgs{});
  const InAppData* data = store ? store->getInAppData(productID) : nullptr;
  if (data && data->m_disableAd)
    if (AdManager* ads = AdManager::Instance()) ads->SetDisableNonRewardedAd(true);
  // Saving follows the credit, so the new crystals are in the saved game before the result screen
  // is requested.
  gc->Save();
  gc->GoToInAppPurchaseResult(productID);
}

}  // namespace game
