#include "app/sim/policies/ads_policy.h"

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

}  // namespace

AdsPolicy::AdsPolicy(const Catalog& catalog)
    : ExtrasPolicy(catalog, {"btnRocketForAd", Way::ShopAdvert, "btnForAd", 2, "btnAd"}) {}

int AdsPolicy::PaidRow(const json& s) const {
  const json& rows = s["shop"];
  for (std::size_t i = 0; rows.is_array() && i < rows.size(); ++i)
    if (rows[i]["offer"] == "ad") return Fits(s, static_cast<int>(i)) ? static_cast<int>(i) : -1;
  return -1;
}

bool AdsPolicy::CanMultiplyOffline(const json& s) const {
  return s["offline"].is_object() && s["offline"]["x2Alpha"].get<double>() >= 1.0;
}

bool AdsPolicy::Otherwise(Player& player, const json& s) {
  const json& boosts = s["adBoosts"];
  if (Pressable(boosts["damage"])) return TakeBoost(player, "btnDamageBoost", "damageBoost");
  if (Pressable(boosts["launchTime"])) return TakeBoost(player, "btnLaunchTimeBoost", "launchBoost");
  // The shop's advert row, once it shows one and its rocket would fit.
  if (PaidRow(s) >= 0) return player.Click("btnShop");
  return false;
}

std::unique_ptr<Policy> MakeAdsPolicy(const Catalog& catalog) {
  return std::make_unique<AdsPolicy>(catalog);
}

}  // namespace sim
