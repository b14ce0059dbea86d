// A paid crystal pack across a crash: the game process is killed with SIGKILL at every point
// of a payout, then started again on the same data folder, and the pack must have been credited
// exactly once — never twice, never lost — and the store must hold nothing unconfirmed.
//
// The payout is played twice: a pack bought in the crystal shop and confirmed on the store's
// sheet ({"store":"complete"}), and a pack the store delivers while nobody waits for it
// ({"store":"deliver"}). Each is killed
//  - between frames, through the automation client: before the store's answer, right after it,
//    and after each of the frames that follow;
//  - inside a frame, right after each file the game replaces from the payout on (the store's
//    purchase file, the preference file, up to the save at quitting), by a preload library that
//    kills the process at the chosen replacement (tests/preload/kill_on_rename.cpp). These are
//    all the states a crash can leave on disk, including the one between the save that credits
//    the pack and the store's confirmation.
// The counts of kills, double credits and lost credits are printed and recorded as test
// properties.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace purchase_crash_test {

namespace fs = std::filesystem;

const std::string kPack = "com.quillfernplay.tallowbeacon.crystals_150";
constexpr int kPackCrystals = 150;
constexpr int kStartCrystals = 6;  // SeedNewGame's
constexpr int kFramesAfter = 3;    // frames stepped after the store's answer

enum class Payout { Sheet, Delivered };

const char* Name(Payout p) {
  return p == Payout::Sheet ? "confirmed on the sheet" : "delivered";
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Where one run is stopped: nowhere (0), by the client after the payout's command `afterCommand`
// (-1: before the first), or by the preload library after replacement number `afterRename`.
struct Kill {
  int afterCommand = 0;
  bool byClient = false;
  long afterRename = 0;
};

struct Played {
  long renamesBefore = 0;            // file replacements before the payout began
  std::vector<std::string> renames;  // the files replaced during the payout, in order
  bool killed = false;
  bool paid = false;  // the store had recorded the payment when the run ended
};

// One run on `dir` that reaches the payout and plays it, stopped as `kill` says.
Played PlayPayout(const fs::path& dir, const fs::path& renameLog, Payout payout, Kill kill) {
  RunOptions options;
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.environment = {
      std::string("LD_PRELOAD=") + TB_KILL_ON_RENAME, "TB_KILL_DIR=" + dir.string(),
      "TB_RENAME_LOG=" + renameLog.string(),
      // The sanitizer runtime must otherwise come first of the preloaded libraries.
      std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
  if (kill.afterRename > 0)
    options.environment.push_back("TB_KILL_AFTER_RENAME=" + std::to_string(kill.afterRename));
  Played played;
  AutomationProcess game(dir, options);
  EXPECT_TRUE(game.started());
  WaitForPlayAndStore(game);
  if (payout == Payout::Sheet) {
    game.ClickOk("btnCrystalsShop");
    const json rows = game.State()["crystalShop"];
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i]["id"] == kPack)
        game.ClickOk("CrystalsShopWindow/row:" + std::to_string(i) + "/btnBuy");
    EXPECT_TRUE(StoreOk(game, {{"action", "state"}})["pending"].is_object());
  }
  played.renamesBefore = static_cast<long>(Lines(renameLog).size());

  std::vector<json> commands;
  if (payout == Payout::Sheet)
    commands.push_back({{"cmd", "store"}, {"action", "complete"}, {"outcome", "Success"}});
  else
    commands.push_back({{"cmd", "store"}, {"action", "deliver"}, {"product", kPack}});
  for (int f = 0; f < kFramesAfter; ++f) commands.push_back({{"cmd", "step"}, {"frames", 1}});

  if (kill.byClient && kill.afterCommand < 0) {
    game.Kill();
  } else {
    for (int i = 0; i < static_cast<int>(commands.size()); ++i) {
      if (!game.SendRaw(commands[i].dump())) break;  // killed itself at a replacement
      played.paid = true;                            // the first command records the payment
      if (kill.byClient && kill.afterCommand == i) {
        game.Kill();
        break;
      }
    }
    if (!kill.byClient && kill.afterRename == 0) game.Ok({{"cmd", "quit"}});
  }
  game.CloseAndWait();
  played.killed = game.KilledBySigkill();
  const std::vector<std::string> all = Lines(renameLog);
  played.renames.assign(all.begin() + std::min<long>(played.renamesBefore, all.size()), all.end());
  if (kill.afterRename > 0) played.paid = !played.renames.empty();
  return played;
}

// The next start on the same folder, once the store has answered and had time to deliver what
// it kept: the crystals then, and what the store still holds unconfirmed.
struct After {
  int crystals = -1;
  std::size_t unconfirmed = 0;
};

After Restart(const fs::path& dir) {
  AutomationProcess game(dir);
  After after;
  if (!game.started()) return after;
  WaitForPlayAndStore(game);
  for (int i = 0; i < 60 && !StoreOk(game, {{"action", "state"}})["unconfirmed"].empty(); ++i)
    game.Step(6);
  game.Step(30);
  after.crystals = game.State()["crystals"].get<int>();
  after.unconfirmed = StoreOk(game, {{"action", "state"}})["unconfirmed"].size();
  game.Ok({{"cmd", "quit"}});
  return after;
}

class PurchaseCrash : public ::testing::TestWithParam<Payout> {};

TEST_P(PurchaseCrash, AKillAtEveryPointOfThePayoutNeverPaysTwiceNorLosesThePack) {
  const Payout payout = GetParam();

  // A run without a kill shows what the payout replaces on disk, and after how many
  // replacements of the run it begins (the same in every run: same seed, same commands).
  TempDir logs("purchase_crash_logs");
  std::vector<std::string> replaced;
  long before = 0;
  {
    NewGameDir dir("purchase_crash_clean");
    const Played clean = PlayPayout(dir.path(), logs.path() / "clean.log", payout, Kill{});
    ASSERT_FALSE(clean.killed);
    replaced = clean.renames;
    before = clean.renamesBefore;
    ASSERT_GE(replaced.size(), 2u) << "the store's record and the game's save";
    EXPECT_EQ(fs::path(replaced.front()).filename(), "store_purchases.json")
        << "the store records the payment before anything else";
    const After after = Restart(dir.path());
    ASSERT_EQ(after.crystals, kStartCrystals + kPackCrystals);
    ASSERT_EQ(after.unconfirmed, 0u);
  }

  std::vector<Kill> kills;
  for (int c = -1; c <= kFramesAfter; ++c) kills.push_back(Kill{c, true, 0});
  for (long r = 1; r <= static_cast<long>(replaced.size()); ++r) kills.push_back(Kill{0, false, r});

  int doubles = 0, lost = 0, runs = 0;
  for (std::size_t k = 0; k < kills.size(); ++k) {
    Kill kill = kills[k];
    const std::string where =
        kill.byClient
            ? "killed by the client after payout command " + std::to_string(kill.afterCommand)
            : "killed right after replacement " + std::to_string(kill.afterRename) +
                  " of the payout (" +
                  fs::path(replaced[kill.afterRename - 1]).filename().string() + ")";
    SCOPED_TRACE(where);
    NewGameDir dir("purchase_crash");
    if (!kill.byClient) kill.afterRename += before;
    const Played played =
        PlayPayout(dir.path(), logs.path() / ("run" + std::to_string(k) + ".log"), payout, kill);
    ASSERT_EQ(played.renamesBefore, before);
    ASSERT_TRUE(played.killed);
    ++runs;
    const After after = Restart(dir.path());
    const int expected = kStartCrystals + (played.paid ? kPackCrystals : 0);
    EXPECT_EQ(after.crystals, expected);
    EXPECT_EQ(after.unconfirmed, 0u);
    if (after.crystals >= expected + kPackCrystals) ++doubles;
    if (played.paid && after.crystals <= kStartCrystals) ++lost;
  }
  std::string files;
  for (const std::string& f : replaced)
    files += (files.empty() ? "" : ", ") + fs::path(f).filename().string();
  std::cout << "purchase " << Name(payout) << ": " << runs << " kills (" << kFramesAfter + 2
            << " between frames, " << replaced.size() << " right after each replacement: " << files
            << "), " << doubles << " double credits, " << lost << " lost credits\n";
  RecordProperty("kills", runs);
  RecordProperty("doubleCredits", doubles);
  RecordProperty("lostCredits", lost);
  EXPECT_EQ(doubles, 0);
  EXPECT_EQ(lost, 0);
}

INSTANTIATE_TEST_SUITE_P(Payouts, PurchaseCrash,
                         ::testing::Values(Payout::Sheet, Payout::Delivered), [](const auto& info) {
                           return info.param == Payout::Sheet ? std::string("Sheet")
                                                              : std::string("Delivered");
                         });

}  // namespace
}  // namespace tbtest
