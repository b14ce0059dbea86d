#include "app/sim/policies/ads_policy.h"

#include "app/sim/board_moves.h"
#include "app/sim/player.h"
#include "app/sim/purchases.h"

namespace sim {

using nlohmann::json;

namespace {

// A boost button a finger can use now: no boost running, an advert loaded, in view.
bool Pressable(const json& button) {
  return button["time"].is_null() && button["alpha"].get<double>() >= 1.0 &&
         !button["out"].get<bool>() && button["interactable"].get<bool>();
}

int AdvertRow(const json& s) {
  const json& rows = s["shop"];
  for (std::size_t i = 0; rows.is_array() && i < rows.size(); ++i)
    if (rows[i]["offer"] == "ad") return static_cast<int>(i);
  return -1;
}

}  // namespace

bool AdsPolicy::Otherwise(Player& player, const json& s) {
  const json& boosts = s["adBoosts"];
  if (Pressable(boosts["damage"])) return TakeBoost(player, "btnDamageBoost", "damageBoost");
  if (Pressable(boosts["launchTime"])) return TakeBoost(player, "btnLaunchTimeBoost", "launchBoost");
  // The shop's advert row, once it shows one and its rocket would fit.
  const int row = AdvertRow(s);
  if (row >= 0 && Fits(s, row)) return player.Click("btnShop");
  return false;
}

void AdsPolicy::InShop(Player& player, const json& s) {
  const int row = AdvertRow(s);
  if (row >= 0 && Fits(s, row) &&
      TakeRocketWith(player, s, "ShopWindow/row:" + std::to_string(row) + "/btnRocketForAd",
                     Way::ShopAdvert, row))
    return;
  ShopPolicy::InShop(player, player.Look());
}

void AdsPolicy::CollectOffline(Player& player, const json& s) {
  const json& offline = s["offline"];
  if (offline.is_object() && offline["x2Alpha"].get<double>() >= 1.0) {
    CollectOfflineWith(player, s, "OfflineEarningsWindow/btnForAd", 2);
    if (!player.Look()["offline"].is_object()) return;
  }
  Policy::CollectOffline(player, player.Look());
}

void AdsPolicy::AnswerUpgradeOffer(Player& player, const json& s) {
  // The better rocket only when it fits the board as the chosen one would have: a board
  // full of rockets that cannot merge is a dead end, since nothing leaves the board.
  if (Fits(s, s["level"].get<int>() - 4) &&
      TakeRocketWith(player, s, "UpgradeRocketWindow/btnAd", Way::UpgradeOffer))
    return;
  if (player.Look()["state"] == "UpgradeRocketState") Policy::AnswerUpgradeOffer(player, player.seen());
}

std::unique_ptr<Policy> MakeAdsPolicy(const Catalog& catalog) {
  return std::make_unique<AdsPolicy>(catalog);
}

}  // namespace sim
