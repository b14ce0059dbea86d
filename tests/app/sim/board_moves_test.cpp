// A simulated player merges what it can reach and rearranges the rest, and never plays on for
// ever without effect. It takes a rocket back from its pad only when that leads to a merge (for a
// twin that cannot come too it sent the rocket to its pad and back for hours). What hid what
// holds for one board: kept across moves, rockets in reach counted as hidden and a full board
// stayed as it was for hours. On a full board a rocket in front changes places with a hidden
// twin, since there is no free cell to move it into.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "app/game_app.h"
#include "app/sim/board_moves.h"
#include "app/sim/ledger.h"
#include "app/sim/player.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace board_moves_test {

using nlohmann::json;

TEST(BoardMoves, ARocketComesBackFromItsPadOnlyForATwinItCanMergeWith) {
  struct Case {
    const char* what;
    std::vector<int> cellPads;  // per cell: its pad, or -1 when idle
    std::set<int> reachable;
    bool takeBackCell0;
  };
  // Cell 0 is on a pad; cells 1 (and 2) hold the same level.
  const Case cases[] = {
      {"twin idle", {0, -1}, {0, 1}, true},
      {"twin idle behind a taller rocket: the drop still lands", {0, -1}, {0}, true},
      {"twin on a pad within reach", {0, 1}, {0, 1}, true},
      {"twin on a pad behind a taller rocket", {0, 1}, {0}, false},
      {"cell 0 itself behind a taller rocket", {0, -1}, {1}, false},
      {"one of two twins can come back", {0, 1, 2}, {0, 2}, true},
      {"no twin at all", {0}, {0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> twins;
    for (int i = 0; i < static_cast<int>(c.cellPads.size()); ++i) twins.push_back(i);
    const auto reachable = [&](int cell) { return c.reachable.count(cell) > 0; };
    EXPECT_EQ(sim::CanMergeAfterTakingBack(0, twins, c.cellPads, reachable), c.takeBackCell0);
  }
}

// A board the ads player was left with at level 28: every cell full, the three level-0 rockets
// at the back behind taller ones, every other level once.
class FullBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    json record = tbtest::SavedGameRecord();
    record["currLevel"] = 28;
    record["cellsUnlocked"] = 15;
    record["launchersUnlocked"] = 10;
    record["CellRocket"] = Cells();
    record["LauncherCell"] = {14, 13, 10, 11, 3, 0, 4, 12, 6, 5};
    tbtest::WriteSavedGame(dir_.path(), record);
    app::AppOptions options;
    options.headless = true;
    options.automation = true;
    options.dataDir = dir_.str();
    options.seed = 1;
    options.seedGiven = true;
    options.now = tbtest::kStartTime;
    game_ = std::make_unique<app::GameApp>(options);
    ASSERT_TRUE(game_->Start());
    player_ = std::make_unique<sim::Player>(*game_, ledger_, 1.0f / 60.0f);
    for (int i = 0; i < 100 && !InPlay(player_->Look()); ++i) player_->Wait(0.1);
    ASSERT_TRUE(InPlay(player_->seen()));
  }
  virtual std::vector<int> Cells() const {
    return {22, 0, 0, 25, 23, 13, 26, 2, 0, 8, 16, 9, 27, 18, 28};
  }
  static bool InPlay(const json& s) {
    return s.value("state", json()) == "GamePlayState" && s.value("pending", json()).is_null() &&
           s["castle"].is_object();
  }

  tbtest::TempDir dir_{"sim_board_moves"};
  std::unique_ptr<app::GameApp> game_;
  sim::Ledger ledger_;
  std::unique_ptr<sim::Player> player_;
};

// Which cells the finger reaches, found by tapping each in turn on the board as it stands.
std::vector<bool> Reached(sim::Player& player) {
  std::vector<bool> reached;
  for (int i = 0; i < 15; ++i) {
    player.Look();
    reached.push_back(player.TapCell(i));
  }
  return reached;
}

TEST_F(FullBoard, WhatHidWhatIsForgottenOnceTheRocketsMove) {
  sim::Player& player = *player_;
  const std::vector<bool> before = Reached(player);
  ASSERT_FALSE(before[1]) << "cell 1 starts hidden";
  // The rocket in front of cell 1 changes places with another: cell 1 comes into reach.
  const int hider = player.HiderOf(1, player.Look());
  ASSERT_GE(hider, 0);
  ASSERT_TRUE(player.Drag(hider, "cell:7"));
  player.Wait(0.5);
  const std::vector<bool> after = Reached(player);
  ASSERT_TRUE(after[1]);
  ASSERT_NE(std::count(after.begin(), after.end(), false), 0) << "some cell is hidden still";
  const json& s = player.Look();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(player.CanReach(i, s), after[i]) << "cell " << i;
}

// The same board with the one level-0 rocket in reach made a level 1: both twins left are
// hidden, behind rockets on pads, and no cell is free to move those into.
class FullBoardWithBothTwinsHidden : public FullBoard {
 protected:
  std::vector<int> Cells() const override {
    return {22, 0, 1, 25, 23, 13, 26, 2, 0, 8, 16, 9, 27, 18, 28};
  }
};

TEST_F(FullBoardWithBothTwinsHidden, ARocketInFrontChangesPlacesWithOneAndTheTwinsMerge) {
  sim::Player& player = *player_;
  auto zeros = [&] {
    const json& cells = player.Look()["cells"];
    return std::count(cells.begin(), cells.end(), json(0));
  };
  int moves = 0;
  for (; moves < 40 && zeros() == 2; ++moves)
    if (!sim::BoardMove(player, player.seen())) player.Wait(0.5);
  EXPECT_EQ(zeros(), 0) << "the level-0 twins never merged in " << moves
                        << " moves: " << player.seen()["cells"].dump();
}

}  // namespace board_moves_test
