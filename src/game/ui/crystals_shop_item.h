// CrystalsShopItem: one row of the crystal shop — picture, name, crystals, price and the two
// badges (discount text, "hot" on packs of more than 150 crystals).
//
// The window fills the fields when it adds the row; the row refreshes its badges, amount and
// price on its first frame and once more on the first frame in which the store manager is
// initialised (the price reads "..." until the store knows it).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace game {

class CrystalsShopItem : public eng::Cloneable<CrystalsShopItem> {
 public:
  static constexpr const char* kName = "CrystalsShopItem";
  static constexpr int kHotAbove = 150;
  static constexpr const char* kNoPrice = "...";

  std::string id;  // the product's full store id
  eng::Ref<eng::Image> m_icon;
  eng::Ref<eng::Image> m_iconAds;
  eng::Ref<eng::Text> m_name;
  eng::Ref<eng::Text> m_priceText;
  int m_amount = 0;
  std::string m_discountStr;
  eng::Ref<eng::Text> m_amountLabel;
  eng::Ref<eng::Image> m_amountIcon;
  eng::Ref<eng::Text> m_discount;
  eng::Ref<eng::Image> m_hotIcon;
  eng::Ref<eng::Button> m_buyButton;
  bool isInit = false;

  void Start() override;
  void Update() override;
  void Refresh();

  void RemapReferences(const eng::CloneMap& map) override;
};

}  // namespace game
