// Random play through the automation interface (support/random_play.h): a bounded set of seeds,
// each from its own start, every promise checked after every action. A broken promise prints
// the seed, the action and the last actions before it, then a shrunk reproduction to paste.
//
// TB_RANDOM_PLAY_FIRST, TB_RANDOM_PLAY_SEEDS and TB_RANDOM_PLAY_ACTIONS widen the run (first
// seed, number of seeds, actions per seed) and TB_RANDOM_PLAY_SHRINK bounds the replays a shrink
// may use; scripts/soak.sh sets them to run as many as asked.
#include "support/random_play.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tbtest {
namespace random_play_test {

// What CI plays: a few minutes in all, with the sanitizer build too.
constexpr int kCiSeeds = 12;
constexpr int kCiActions = 600;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class RandomPlay : public ::testing::TestWithParam<int> {};

TEST_P(RandomPlay, KeepsEveryPromiseAfterEveryAction) {
  const auto seed = static_cast<std::uint64_t>(GetParam());
  const PlayStart start = StartForSeed(seed);
  const PlayResult run = PlayRandomly(seed, start, EnvInt("TB_RANDOM_PLAY_ACTIONS", kCiActions));
  if (!run.violation) return;
  const PlayViolation& v = *run.violation;
  std::string report = "seed " + std::to_string(seed) + ", action " + std::to_string(v.index) +
                       ": " + v.invariant + ": " + v.detail + "\nlast actions:\n" +
                       LastActions(run.actions, v.index, 8);
  const std::vector<PlayAction> shrunk =
      Shrink(start, run.actions, v.invariant, EnvInt("TB_RANDOM_PLAY_SHRINK", 150));
  report += "reproduction (" + std::to_string(shrunk.size()) + " actions):\n" +
            Reproduction(start, shrunk);
  ADD_FAILURE() << report;
}

// What random play found, shrunk and kept: each file is a reproduction (support/random_play.h)
// that broke a promise before its mend and must keep every promise now.
TEST(RandomPlayFinds, EveryKeptReproductionKeepsEveryPromise) {
  const char* const kFinds[] = {
      // A laser tap while the next castle turned into view brought it down before it stood; its
      // level-complete window then asked for the next castle during that change-over, and no
      // castle ever stood again.
      "laser_in_change_over_seed3.txt",
      "laser_in_change_over_seed33.txt",
  };
  for (const char* name : kFinds) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(TB_SOURCE_DIR) + "/tests/scenarios/random_play_finds/" + name);
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    PlayStart start;
    std::vector<PlayAction> actions;
    ASSERT_TRUE(ParseReproduction(text.str(), start, actions));
    if (const std::optional<PlayViolation> v = Replay(start, actions))
      ADD_FAILURE() << "action " << v->index << ": " << v->invariant << ": " << v->detail;
  }
}

// TB_RANDOM_PLAY_REPLAY names a reproduction to play again, for a developer chasing one.
TEST(RandomPlayReplay, PlaysAReproductionFileWhenOneIsNamed) {
  const char* path = std::getenv("TB_RANDOM_PLAY_REPLAY");
  if (!path || !*path) GTEST_SKIP() << "no reproduction named";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  PlayStart start;
  std::vector<PlayAction> actions;
  ASSERT_TRUE(ParseReproduction(text.str(), start, actions)) << path;
  if (const std::optional<PlayViolation> v = Replay(start, actions))
    ADD_FAILURE() << "action " << v->index << ": " << v->invariant << ": " << v->detail;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay,
                         ::testing::Range(EnvInt("TB_RANDOM_PLAY_FIRST", 1),
                                          EnvInt("TB_RANDOM_PLAY_FIRST", 1) +
                                              EnvInt("TB_RANDOM_PLAY_SEEDS", kCiSeeds)));

}  // namespace
}  // namespace tbtest
