// Policy: how a simulated player plays, one small class per kind of player.
//
// The simulation shows the policy the screen it is on (the state snapshot) and lets it act
// through the Player. Screens every player answers alike (the new-rocket window, the castle's
// reward, the tutorial's finger, adverts on screen) are the simulation's; the rest are here.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sim {

struct Catalog;
class Player;

class Policy {
 public:
  virtual ~Policy() = default;

  // One move in play; false when there is nothing worth doing now (the player then waits a
  // moment before looking again).
  virtual bool Play(Player& player, const nlohmann::json& state) = 0;
  // In the rocket shop; by default it closes it.
  virtual void InShop(Player& player, const nlohmann::json& state);
  // In the boosters shop; by default it closes it.
  virtual void InBoostersShop(Player& player, const nlohmann::json& state);
  // The offline-earnings window; by default the plain reward.
  virtual void CollectOffline(Player& player, const nlohmann::json& state);
  // The upgrade offer; by default it declines, which keeps the chosen rocket free of charge.
  virtual void AnswerUpgradeOffer(Player& player, const nlohmann::json& state);
  // Seconds to spend away from the game now (0: stay).
  virtual double LeaveNow(const Player& player) { (void)player; return 0.0; }
};

struct PolicyInfo {
  const char* name;
  const char* summary;
  std::unique_ptr<Policy> (*make)(const Catalog& catalog);
};

// Every policy the simulator knows, in the order --help lists them.
const std::vector<PolicyInfo>& Policies();
// The policy of that name; null when there is none.
std::unique_ptr<Policy> MakePolicy(const std::string& name, const Catalog& catalog);

}  // namespace sim
