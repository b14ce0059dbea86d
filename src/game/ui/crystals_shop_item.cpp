/*
 * Fills a shop row's badges, amount and price from fields set by the window. Start does a first
 * pass, and Update polls the store until it is ready, refreshes once more and then stays idle
 * through isInit.
 */
#include "game/ui/crystals_shop_item.h"

#include "engine/game_object.h"
#include "game/core/game_controller.h"
#include "game/services/in_app_manager.h"

namespace game {

namespace {
InAppManager* Store() {
  GameController* gc = GameController::Instance();
  return gc ? gc->GetInAppManager() : nullptr;
}
void Hide(eng::Component* c) {
  if (c) c->gameObject()->SetActive(false);
}
}  // namespace

void CrystalsShopItem::Start() {
  isInit = false;
  Refresh();
}

void CrystalsShopItem::Update() {
  if (isInit) return;
  InAppManager* store = Store();
  if (!store || !store->isInitialized()) return;
  Refresh();
  isInit = true;
}

void CrystalsShopItem::Refresh() {
  // Refresh hides parts but never shows them again, so amount and discount must be set before the
  // first pass.
  if (m_discountStr.empty()) Hide(m_discount.get());
  if (m_discount) m_discount->text = m_discountStr;
  // The limit itself does not count as hot: 150 hides the icon, 151 leaves it.
  if (m_amount <= kHotAbove) Hide(m_hotIcon.get());
  if (m_amount != 0) {
    if (m_amountLabel) m_amountLabel->text = std::to_string(m_amount);
  } else {
    Hide(m_amountLabel.get());
    Hide(m_amountIcon.get());
  }
  InAppManager* store = Store();
  const std::string price = store ? store->getLocalizedPrice(id) : std::string();
  if (m_priceText) m_priceText->text = price.empty() ? kNoPrice : price;
}

void CrystalsShopItem::RemapReferences(const eng::CloneMap& map) {
  // Without remapping, a clone would go on writing to the labels and icons of its template.
  map.Remap(m_icon);
  map.Remap(m_iconAds);
  map.Remap(m_name);
  map.Remap(m_priceText);
  map.Remap(m_amountLabel);
  map.Remap(m_amountIcon);
  map.Remap(m_discount);
  map.Remap(m_hotIcon);
  map.Remap(m_buyButton);
}

}  // namespace game
