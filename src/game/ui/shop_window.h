// ShopWindow: the rocket shop, a modal window with one scroll list holding a row (ShopItem) per
// catalog rocket.
//
// On DATA_LOADED it clones `itemTemplate` once per rocket of the player's list under `content`
// and fills each row (a template without a ShopItem skips its index). Show() opens the window,
// sets ShowAdsOnExit (the shop state shows an interstitial on the way out while it is set; a buy
// turned into the upgrade offer clears it) and refreshes every row's offer.
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "game/ui/shop_item.h"
#include "game/ui/ui_base_window.h"

namespace game {

class ShopWindow : public UIBaseWindow {
 public:
  static constexpr const char* kName = "ShopWindow";

  // Leaving the shop shows an interstitial advert (read by the shop state); one flag per engine,
  // false when it starts.
  static bool ShowAdsOnExit();
  static void SetShowAdsOnExit(bool show);

  // ---- scene-set ----
  eng::Ref<eng::GameObject> itemTemplate;  // one row, carrying a ShopItem; kept inactive
  eng::Ref<eng::GameObject> content;       // the scroll list's content node

  // The rows, in index order.
  const std::vector<eng::Ref<ShopItem>>& ItemList() const { return m_itemList; }

  void Show() override;

 protected:
  void Awake() override;

 private:
  void OnDataLoaded();

  std::vector<eng::Ref<ShopItem>> m_itemList;
};

}  // namespace game
