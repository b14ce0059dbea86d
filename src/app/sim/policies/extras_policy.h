// The best-value buyer who also pays for extras, with adverts or with crystals: a rocket from
// the shop's paid row, the better rocket of the upgrade offer and the multiplied offline
// reward. What pays (which buttons, and when they can be pressed) is the derived player's.
#pragma once

#include "app/sim/ledger.h"
#include "app/sim/policies/shop_policy.h"

namespace sim {

// The buttons an extras player presses.
struct ExtrasButtons {
  const char* shopRow;       // on a rocket shop row, e.g. "btnRocketForAd"
  Way shopWay;               // how a rocket from it is booked
  const char* offline;       // on the offline-earnings window
  int offlineMultiplier;     // what that button pays, times the reward
  const char* upgradeOffer;  // on the upgrade offer
};

class ExtrasPolicy : public ShopPolicy {
 public:
  ExtrasPolicy(const Catalog& catalog, ExtrasButtons buttons)
      : ShopPolicy(catalog), buttons_(buttons) {}
  void InShop(Player& player, const nlohmann::json& state) override;
  void CollectOffline(Player& player, const nlohmann::json& state) override;
  void AnswerUpgradeOffer(Player& player, const nlohmann::json& state) override;

 protected:
  // The shop row to take a paid rocket from now (it fits the board), or -1.
  virtual int PaidRow(const nlohmann::json& state) const = 0;
  // Whether the multiplied offline reward can be paid for now.
  virtual bool CanMultiplyOffline(const nlohmann::json& state) const = 0;

 private:
  ExtrasButtons buttons_;
};

}  // namespace sim
