/*
 * Cuts shop play into sessions measured in game time.
 */
#include "app/sim/policies/away_policy.h"

#include "app/sim/player.h"

namespace sim {

double AwayPolicy::LeaveNow(const Player& player) {
  if (player.GameTime() - sessionStart_ < kSession) return 0.0;
  // Game time leaves out the time away, so the next session counts from here.
  sessionStart_ = player.GameTime();
  return kAway;
}

std::unique_ptr<Policy> MakeAwayPolicy(const Catalog& catalog) {
  return std::make_unique<AwayPolicy>(catalog);
}

}  // namespace sim
