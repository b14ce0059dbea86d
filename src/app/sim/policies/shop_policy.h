// The best-value buyer: of the buy button, the rocket shop's coin rows and the next level of
// the rocket booster, it saves for the one that adds the most damage per second per coin, and
// merges. Rockets only count when they fit: two free cells, or one beside an idle twin.
#pragma once

#include <memory>

#include "app/sim/catalog.h"
#include "app/sim/policy.h"

namespace sim {

class ShopPolicy : public Policy {
 public:
  explicit ShopPolicy(const Catalog& catalog) : catalog_(catalog) {}
  bool Play(Player& player, const nlohmann::json& state) override;
  void InShop(Player& player, const nlohmann::json& state) override;
  void InBoostersShop(Player& player, const nlohmann::json& state) override;

 protected:
  struct Choice {
    enum Kind { None, BuyButton, ShopRow, RocketBooster } kind = None;
    int index = 0;
    float price = 0.0f;
    double value = 0.0;  // damage per second per coin
  };
  // The best-value purchase, affordable or not; rows only when `shopRowsOnly`.
  Choice Best(const nlohmann::json& state, bool shopRowsOnly) const;
  // What a derived player does while saving up, with nothing to merge or buy; false when
  // nothing.
  virtual bool Otherwise(Player& player, const nlohmann::json& state);

  const Catalog& catalog_;
  // A row that would not sell is left alone for a while (game seconds until).
  int shunnedRow_ = -1;
  double shunnedUntil_ = 0.0;
};

std::unique_ptr<Policy> MakeShopPolicy(const Catalog& catalog);

// Whether a new rocket of `level` fits the board (see ShopPolicy).
bool Fits(const nlohmann::json& state, int level);

}  // namespace sim
