// Simulation: one seeded run of the real game, headless, under one player policy.
//
// The game starts as on a first launch (a fresh data directory, the wall clock at a fixed
// moment), the policy plays it through the automation interface, and the run writes a CSV row
// per game minute and a summary. The same policy, seed, frame and data give the same bytes.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace sim {

struct SimConfig {
  std::string policy = "buy";
  double hours = 1.0;  // on the player's timeline (play plus time away)
  std::uint64_t seed = 1;
  // Frame length while the player waits; clicks and drags always run at 1/60 s.
  float frameSeconds = 1.0f / 60.0f;
  std::string now = "2026-05-01T12:00:00Z";  // wall clock at the first launch
  std::string resourceDir;                   // empty: the build's data directory
  std::string csvPath;
  std::string summaryPath;  // empty: none
  // Seconds a rewarded advert or an interstitial plays before it ends as watched.
  double advertSeconds = 30.0;
};

// Runs the simulation; false with `error` when it could not start or the policy got stuck on
// something the automation interface refused. `summary` receives the summary.
bool RunSimulation(const SimConfig& config, nlohmann::json& summary, std::string& error);

}  // namespace sim
