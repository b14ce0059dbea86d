// CrystalsShopWindow: the window that sells crystal packs (and, while adverts are on, the product
// that switches them off) through the in-app store manager.
//
// Show rebuilds the rows from scratch: in the order of `m_inAppSort` when it is set (unknown ids
// skipped), otherwise the store manager's products from last to first; the non-consumable
// product is left out once adverts are off. A row's buy button starts a purchase (ignored until
// the store is initialised) behind the wait screen. A successful purchase credits the crystals,
// triggers PURCHASE_SUCCESS, switches adverts off for a product that says so, saves, and asks
// for the purchase-result screen; any other outcome only lifts the wait screen.
#pragma once

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_scroll.h"
#include "game/services/in_app_data.h"
#include "game/services/in_app_manager.h"
#include "game/ui/ui_base_window.h"

namespace game {

class CrystalsShopItem;

class CrystalsShopWindow : public UIBaseWindow {
 public:
  static constexpr const char* kName = "CrystalsShopWindow";

  // ---- scene-set ----
  eng::Ref<eng::GameObject> itemTemplate;  // a row carrying a CrystalsShopItem; kept inactive
  eng::Ref<eng::GameObject> content;       // parent of the rows, with a GridLayoutGroup
  float topMargin = 0.0f;
  float bottomMargin = 0.0f;
  eng::Ref<eng::GameObject> m_waitScreen;  // optional
  std::vector<std::string> m_inAppSort;    // optional; short names or full ids
  eng::Ref<eng::ScrollRect> scrollRect;

  // ---- state ----
  bool needToScrol = true;
  float itemHeight = 450.0f;
  int totalItems = 0;

  void Show() override;
  void onPurchase(const std::string& productID, const std::string& receipt,
                  InAppManager::PURCHASE_ERROR err);

  // The rows of the last fill, in order.
  std::vector<CrystalsShopItem*> Rows() const;

 protected:
  void Update() override;

 private:
  void fill();
  void addItem(const InAppData& inapp);
  std::vector<eng::Ref<CrystalsShopItem>> m_rows;
  float totalHeight() const { return itemHeight * totalItems + bottomMargin; }
  void beginPurchase(const std::string& productID);
};

}  // namespace game
