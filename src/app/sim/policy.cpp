/*
 * Holds the fallback answers to the game's windows and the table that turns a policy's name into
 * an object. Derived policies fall back on these answers when their own purchase in a window does
 * not go through.
 */
#include "app/sim/policy.h"

#include "app/sim/board_moves.h"
#include "app/sim/ledger.h"
#include "app/sim/player.h"
#include "app/sim/purchases.h"
#include "app/sim/policies/ads_policy.h"
#include "app/sim/policies/away_policy.h"
#include "app/sim/policies/buy_policy.h"
#include "app/sim/policies/crystals_policy.h"
#include "app/sim/policies/shop_policy.h"

namespace sim {

void Policy::InShop(Player& player, const nlohmann::json&) { player.Click("ShopWindow/btnClose"); }

void Policy::InBoostersShop(Player& player, const nlohmann::json&) {
  player.Click("BoostersShopWindow/btnClose");
}

void Policy::CollectOffline(Player& player, const nlohmann::json& state) {
  // The 1 only tells the ledger the reward was plain; the button decides what is paid.
  CollectOfflineWith(player, state, "OfflineEarningsWindow/btnCollect", 1);
}

void Policy::AnswerUpgradeOffer(Player& player, const nlohmann::json& state) {
  // Declining also goes through the ledger: if the board gains a rocket, it is booked at price 0,
  // as the way is not BuyButton.
  TakeRocketWith(player, state, "UpgradeRocketWindow/btnClose", Way::UpgradeOffer);
}

const std::vector<PolicyInfo>& Policies() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const std::vector<PolicyInfo> list = {
      {"buy", "the buy button and merging, nothing else", &MakeBuyPolicy},
      {"shop", "the best damage per coin among the buy button, the shop's coin rows and the "
               "rocket booster, and merging",
       &MakeShopPolicy},
      {"ads", "shop, plus every rewarded advert: both boosts, the shop's free rocket, the "
              "upgrade offer and the doubled offline reward",
       &MakeAdsPolicy},
      {"away", "shop for ten minutes, then away for eight hours, again and again", &MakeAwayPolicy},
      {"crystals", "shop, spending crystals: the shop's crystal rockets, the upgrade offer and "
                   "the tripled offline reward",
       &MakeCrystalsPolicy},
  };
  return list;
}

std::unique_ptr<Policy> MakePolicy(const std::string& name, const Catalog& catalog) {
  // Names must match exactly: "Ads" gives null.
  for (const PolicyInfo& p : Policies())
    if (name == p.name) return p.make(catalog);
  return nullptr;
}

}  // namespace sim
