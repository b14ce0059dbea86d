// Screens: what every simulated player does on each screen of the game, handing the policy the
// screens where players differ (play, the shops, the offline reward, the upgrade offer).
#pragma once

#include <nlohmann/json.hpp>

namespace sim {

class Player;
class Policy;

class Screens {
 public:
  Screens(Player& player, Policy& policy) : player_(player), policy_(policy) {}

  // One answer to the screen `state` shows; every answer lets some game time pass.
  void Answer(const nlohmann::json& state);
  int castlesBeaten() const;

 private:
  void Tutorial(const nlohmann::json& state);
  void Close(const std::string& window);

  Player& player_;
  Policy& policy_;
  bool advertSeen_ = false;
};

}  // namespace sim
