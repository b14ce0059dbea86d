// A same-seed run is the same run: one scripted session of the real binary from a fixed seed and
// start time, every command and its answer hashed (FNV-1a, 64 bits), compared with a constant.
//
// The session plays the tutorial as its finger shows it, plays greedily for a while, opens the
// rocket shop, goes to the background and back an hour later, restarts, and reads the sounds,
// haptics, analytics and log back, so most of what the game does reaches the hash.
//
// When a change is meant to alter the run, print the new constant and paste it below:
//   TB_PRINT_DETERMINISM_HASH=1 build/default/scenarios_tests --gtest_filter='Determinism*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace determinism_test {

constexpr std::uint64_t kExpectedHash = 0x54165fdfc3c1095dull;

// Forwards to the game and folds every command and answer into the hash. The data directory
// is a fresh temporary one, so its path is replaced before hashing.
class HashingSession final : public GameSession {
 public:
  HashingSession(GameSession& inner, std::string dataDir)
      : inner_(inner), dataDir_(std::move(dataDir)) {}
  json Send(const json& command) override {
    json answer = inner_.Send(command);
    Fold(command.dump());
    Fold(answer.dump());
    ++commands_;
    return answer;
  }
  std::uint64_t hash() const { return hash_; }
  int commands() const { return commands_; }

 private:
  void Fold(std::string text) {
    for (std::size_t at = text.find(dataDir_); !dataDir_.empty() && at != std::string::npos;
         at = text.find(dataDir_, at))
      text.replace(at, dataDir_.size(), "DIR");
    for (unsigned char c : text) {
      hash_ ^= c;
      hash_ *= 0x100000001b3ull;
    }
    hash_ ^= '\n';
    hash_ *= 0x100000001b3ull;
  }
  GameSession& inner_;
  std::string dataDir_;
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
  int commands_ = 0;
};

std::string StateOf(const json& s) {
  return s.value("state", json()).is_string() ? s["state"].get<std::string>() : "";
}

void PlayScript(GameSession& game) {
  json s = WaitForFirstStep(game);
  // The tutorial's first part, as its finger shows it: buy, merge, the new rocket, the pad.
  for (int i = 0; i < 40 && s["tutorialStep"].get<int>() < 3; ++i) {
    if (StateOf(s) == "ShowNewRocketState") {
      game.ClickOk("NewRocketUnlockedWindow/btnOk");
      game.Step(2);
    } else if (!TutorialMove(game, s)) {
      game.Advance(0.5);
    }
    s = game.State();
  }
  // A minute of greedy play.
  const double until = s["time"].get<double>() + 60.0;
  while (s["time"].get<double>() < until) {
    if (StateOf(s) == "ShowNewRocketState") {
      game.ClickOk("NewRocketUnlockedWindow/btnOk");
      game.Step(2);
    } else if (StateOf(s) != "GamePlayState" || !GreedyMove(game, s)) {
      game.Advance(1.0);
    }
    s = game.State();
  }
  game.Click("btnShop");
  game.Step(30);
  game.State();
  game.Key("back");
  game.Step(30);
  game.App("pause");
  game.Send({{"cmd", "clock"}, {"advance", 3600}});
  game.App("resume");
  game.Step(60);
  game.State();
  game.Restart();
  game.Step(120);
  game.State();
  for (const char* reading : {"sounds", "haptics", "events", "log"})
    game.Send({{"cmd", reading}, {"since", 0}});
}

TEST(Determinism, ASessionFromAFixedSeedAnswersExactlyAsRecorded) {
  TempDir dir("determinism");
  AutomationProcess process(dir.path(), RunOptions{.seed = 7, .now = "2026-05-01T12:00:00Z"});
  ASSERT_TRUE(process.started());
  HashingSession game(process, dir.str());
  PlayScript(game);
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(game.hash()));
  if (std::getenv("TB_PRINT_DETERMINISM_HASH"))
    std::printf("kExpectedHash = %sull;  // %d commands\n", text, game.commands());
  EXPECT_EQ(game.hash(), kExpectedHash)
      << "the run's answers changed (hash " << text << "); if that is meant, update kExpectedHash "
      << "as this file's header says";
}

}  // namespace
}  // namespace tbtest
