// The shipped economy keeps its pacing over the first hour of play, measured by the simulator on
// the real game: new best rockets come ever more slowly but smoothly (no gap more than 1.5 times
// the one before it, a gap under a minute counting as a minute; none over ten minutes), and
// each castle takes longer than the one before. A content change that breaks this fails here.
//
// The best-value shop player is held to the level rules all hour. The buy-button player is held
// to them only up to the wall the buy button's rule builds: it sells the level-0 rocket until
// level 8 at 7 % more a purchase, so level n+1 takes 2^n more of them and costs about
// 1.07^(2^(n+1)) of the first one. Level 6 already costs 12 times level 5 (damage grows 2.2
// times), and level 7 costs 76 times level 6, so no damage table that keeps the shop paced lets
// this player keep the pace past level 5; it must reach level 6 within ten minutes, and then
// only the castle rule binds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/simulator_process.h"

namespace pacing_test {

using nlohmann::json;

constexpr double kHour = 3600.0;
constexpr double kMaxRatio = 1.5;
constexpr double kFloor = 60.0;
constexpr double kMaxGap = 600.0;
constexpr int kEveryLevel = 1 << 20;

// One hour of `policy` from a first launch; its summary, or null when the run failed.
json Play(const tbtest::TempDir& dir, const std::string& policy) {
  return tbtest::RunSimulator(dir.path(), policy, {"--policy", policy, "--hours", "1", "--seed", "1"});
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
    int ratioThrough;  // the last level held to the 1.5x rule
    int capThrough;    // the last level held to the ten-minute rule
    bool openStretch;  // the stretch after the last new level is held to both
    int reached;       // the level the hour must reach at least
  };
  const Case cases[] = {
      {"shop", kEveryLevel, kEveryLevel, true, 10},
      {"buy", 5, 6, false, 6},
  };
  tbtest::TempDir dir("sim_pacing");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    const json s = Play(dir, c.policy);
    ASSERT_TRUE(s.is_object());
    const double end = s["timeline_s"].get<double>();
    ASSERT_GE(end, kHour);
    const json& levels = s["levels"];
    const std::vector<double> gaps = Gaps(levels, end);
    ASSERT_FALSE(levels.empty());
    ASSERT_GE(levels.back()["level"].get<int>(), c.reached) << levels.dump();
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      const bool stretch = i + 1 == gaps.size();
      if (stretch && !c.openStretch) break;
      const int level = stretch ? kEveryLevel : levels[i]["level"].get<int>();
      const std::string what =
          stretch ? "the stretch after the last level" : "level " + std::to_string(level);
      if (level <= c.capThrough || stretch) {
        EXPECT_LE(gaps[i], kMaxGap) << what;
      }
      // The open stretch at the end is cut short by the run, so only the limit binds it.
      if (i > 0 && !stretch && level <= c.ratioThrough) {
        EXPECT_LE(gaps[i], kMaxRatio * std::max(gaps[i - 1], kFloor)) << what;
      }
    }
    const json& castles = s["castles"];
    ASSERT_GE(castles.size(), 4u) << "castles fall within minutes at first";
    const std::vector<double> took = Gaps(castles, end);
    for (std::size_t n = 1; n + 1 < took.size(); ++n)
      EXPECT_GT(took[n], took[n - 1]) << "castle " << n + 1 << " fell quicker than castle " << n;
  }
}

}  // namespace pacing_test
