// The shipped economy keeps its pacing over the first hour of play, measured by the simulator on
// the real game: new best rockets come ever more slowly but smoothly (no gap more than 1.5 times
// the one before it, a gap under a minute counting as a minute; none over ten minutes), and
// each castle takes longer than the one before. A content change that breaks this fails here.
//
// The buy-button player is held to the castle rule only: the buy button sells the level-0 rocket
// until level 8 at 7 % more a purchase, so level n costs about 1.07^(2^n) of it and that player
// must stall near level 7 whatever the catalog says; the best-value shop player is the pace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/simulation.h"
#include "support/automation_client.h"

namespace {

using nlohmann::json;

constexpr double kHour = 3600.0;
constexpr double kMaxRatio = 1.5;
constexpr double kFloor = 60.0;
constexpr double kMaxGap = 600.0;

json Play(const tbtest::TempDir& dir, const std::string& policy) {
  sim::SimConfig config;
  config.policy = policy;
  config.hours = 1.0;
  config.csvPath = (dir.path() / (policy + ".csv")).string();
  json summary;
  std::string error;
  EXPECT_TRUE(sim::RunSimulation(config, summary, error)) << error;
  return summary;
}

// Seconds from the start (or the milestone before) to each milestone, then the open stretch
// after the last one up to the end of the run.
std::vector<double> Gaps(const json& milestones, double end) {
  std::vector<double> gaps;
  double last = 0.0;
  for (const json& m : milestones) {
    gaps.push_back(m["timeline_s"].get<double>() - last);
    last = m["timeline_s"].get<double>();
  }
  gaps.push_back(end - last);
  return gaps;
}

TEST(Pacing, TheFirstHourKeepsNewRocketsAndCastlesComingAtAGrowingPace) {
  struct Case {
    const char* policy;
    bool levels;  // held to the level rules too
  };
  tbtest::TempDir dir("sim_pacing");
  for (const Case c : {Case{"shop", true}, Case{"buy", false}}) {
    SCOPED_TRACE(c.policy);
    const json s = Play(dir, c.policy);
    ASSERT_TRUE(s.is_object());
    const double end = s["timeline_s"].get<double>();
    ASSERT_GE(end, kHour);
    if (c.levels) {
      const std::vector<double> gaps = Gaps(s["levels"], end);
      ASSERT_GE(gaps.size(), 10u) << "ten new rockets in the first hour: " << s["levels"].dump();
      for (std::size_t i = 0; i < gaps.size(); ++i) {
        const std::string what =
            i + 1 < gaps.size() ? "level " + std::to_string(s["levels"][i]["level"].get<int>())
                                : "the stretch after the last level";
        EXPECT_LE(gaps[i], kMaxGap) << what;
        // The open stretch at the end is cut short by the run, so only the limit binds it.
        if (i > 0 && i + 1 < gaps.size()) {
          EXPECT_LE(gaps[i], kMaxRatio * std::max(gaps[i - 1], kFloor)) << what;
        }
      }
    }
    const json& castles = s["castles"];
    ASSERT_GE(castles.size(), 4u) << "castles fall within minutes at first";
    const std::vector<double> took = Gaps(castles, end);
    for (std::size_t n = 1; n + 1 < took.size(); ++n)
      EXPECT_GT(took[n], took[n - 1]) << "castle " << n + 1 << " fell quicker than castle " << n;
  }
}

}  // namespace
