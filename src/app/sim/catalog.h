// Catalog: what the shops show a player about rockets and boosters, read from the game's data
// resources: each rocket's damage, and the rocket booster's bonus and price by level.
#pragma once

#include <string>
#include <vector>

namespace sim {

struct BoosterStep {
  float bonus = 0.0f;  // percent
  float price = 0.0f;  // coins to reach this level
};

struct Catalog {
  std::vector<float> damage;            // per rocket level
  std::vector<BoosterStep> rocketBoost;  // per booster level, from 0

  // False (and `error`) when a resource is missing or malformed.
  bool Load(const std::string& resourceDir, std::string& error);
};

}  // namespace sim
