// The balance simulator plays the real game: the same run twice gives the same bytes, and every
// policy plays through the tutorial and on, getting rockets the ways it is meant to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/sim/simulation.h"
#include "support/automation_client.h"
#include "support/simulator_process.h"

namespace simulation_test {

using nlohmann::json;

// Binary mode keeps the bytes as they are on disk, so comparing two results is a byte comparison.
// A file that can't be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The config is taken by value, so one config can be run again under another name without carrying
// over the first run's output paths. A failed run is reported but doesn't stop the caller, which
// then gets whatever the summary holds.
json Simulate(const tbtest::TempDir& dir, const std::string& name, sim::SimConfig config) {
  config.csvPath = (dir.path() / (name + ".csv")).string();
  config.summaryPath = (dir.path() / (name + ".summary.json")).string();
  json summary;
  std::string error;
  EXPECT_TRUE(sim::RunSimulation(config, summary, error)) << error;
  return summary;
}

TEST(Simulation, TheSameSeedPolicyAndDataWriteTheSameBytes) {
  tbtest::TempDir dir("sim_repeat");
  sim::SimConfig config;
  config.policy = "ads";  // adverts draw from the seeded generator too
  config.hours = 0.1;
  config.seed = 11;
  Simulate(dir, "first", config);
  Simulate(dir, "second", config);
  const std::string first = ReadAll(dir.path() / "first.csv");
  // Guards the comparison below: two empty or missing files would also be equal, so the first CSV
  // must hold at least six line ends.
  ASSERT_GT(std::count(first.begin(), first.end(), '\n'), 5) << first;
  EXPECT_EQ(first, ReadAll(dir.path() / "second.csv"));
  EXPECT_EQ(ReadAll(dir.path() / "first.summary.json"), ReadAll(dir.path() / "second.summary.json"));
}

TEST(Simulation, EveryPolicyPlaysOnAndGetsRocketsItsOwnWays) {
  struct Case {
    const char* policy;
    const char* way;  // a way the policy must have used
    bool adverts;     // watches rewarded adverts
    bool leaves;      // spends time away
  };
  const Case cases[] = {
      {"buy", "buy_button", false, false},   {"shop", "buy_button", false, false},
      {"ads", "buy_button", true, false},    {"away", "buy_button", false, true},
      {"crystals", "shop_crystals", false, false},
  };
  tbtest::TempDir dir("sim_policies");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    // The policy that spends time away gets 8.3 hours to do it in; the others show all that is
    // checked here within 0.2 hours, twelve minutes.
    const json s = tbtest::RunSimulator(dir.path(), c.policy,
                                        {"--policy", c.policy, "--hours", c.leaves ? "8.3" : "0.2"});
    // Failing here ends the whole test, not just this policy. The summary is const, so indexing it
    // can't add a missing key: every key read below has to be present in an object.
    ASSERT_TRUE(s.is_object());
    EXPECT_GT(s["rockets"][c.way].get<int>(), 0) << s.dump();
    // Comparing against the flag checks both directions: a policy marked false must have watched
    // no adverts at all.
    EXPECT_EQ(s["adverts"].get<int>() > 0, c.adverts) << s.dump();
    EXPECT_EQ(s["offline"].contains("x1"), c.leaves) << s.dump();
    EXPECT_EQ(s["income"]["offline"].get<double>() > 0.0, c.leaves);
    if (std::string(c.policy) == "buy") {
      EXPECT_EQ(s["rockets"]["shop_coins"], 0);
      EXPECT_EQ(s["spent"]["boosters"], 1000.0) << "only the tutorial's laser level";
    }
    EXPECT_GE(s["levels"].size(), 3u) << "the tutorial and a first climb";
    EXPECT_GE(s["castles"].size(), 1u) << "the first castle falls within minutes";
    EXPECT_GT(s["income"]["rockets"].get<double>(), 0.0);
  }
}

TEST(Simulation, AnUnknownPolicyIsRefused) {
  tbtest::TempDir dir("sim_unknown");
  sim::SimConfig config;
  config.policy = "nobody";
  config.csvPath = (dir.path() / "x.csv").string();
  json summary;
  std::string error;
  EXPECT_FALSE(sim::RunSimulation(config, summary, error));
  // The message has to name the rejected policy, so that a mistyped name can be recognised from
  // the error alone.
  EXPECT_NE(error.find("nobody"), std::string::npos) << error;
}

}  // namespace
