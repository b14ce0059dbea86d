// Recorder: the simulation's written output. One CSV row per game minute of what the player
// sees and has got so far; at the end a summary (time to each new level and each castle,
// coins by source, rockets by way) as JSON beside the CSV and as text for the terminal.
// Numbers are written in fixed formats, so one run written twice is the same bytes.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/sim/ledger.h"

namespace sim {

struct RunInfo {
  std::string policy;
  double hours = 0.0;
  std::uint64_t seed = 0;
  double frameSeconds = 0.0;
  int maxLevel = 0;  // the catalog's last rocket level
};

class Recorder {
 public:
  explicit Recorder(std::ostream& csv);

  // Writes the rows due by the game time of `state` (one per whole minute passed).
  void Observe(const nlohmann::json& state, const Ledger& ledger, double timeline,
               int castlesBeaten);

  static std::string Header();
  static nlohmann::json Summary(const RunInfo& run, const Ledger& ledger, double played,
                                double timeline, const nlohmann::json& lastState);
  static std::string SummaryText(const nlohmann::json& summary);

 private:
  void Row(const nlohmann::json& state, const Ledger& ledger, double timeline, int castlesBeaten);

  std::ostream& csv_;
  double nextRowAt_ = 0.0;
};

}  // namespace sim
