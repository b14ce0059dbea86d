// The cost of one save: the record of a late game (30 rocket levels, a full board of 15 cells,
// 10 pads, three boosters) turned into its JSON text, and that text written durably into the
// preference file (temporary file, flush to disk, rename); and GameController::Save itself in a
// running game (the record made from the live scene and serialised), which is what the frame
// pays now that the writer thread does the disk work. Goal: the main thread's cost of a save
// at most 0.1 ms. The "...Durable" variants also wait for the disk, as pause and quit do, and
// the "...BusyDisk" ones run beside a thread that keeps the disk syncing, the case in which a
// save on the main thread used to cost milliseconds.
//
// Counters: `max_us` and `p99_us` of the main thread's time per save over the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "busy_disk.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "game/core/date_time.h"
#include "game/core/game_controller.h"
#include "game/core/save_game.h"
#include "scratch_dir.h"

namespace {

game::SaveGame LateGameRecord() {
  game::SaveGame s;
  s.Coins = 1.234567e9f;
  s.currLevel = 27;
  s.rocketData = std::make_shared<game::RocketUserList>();
  for (int i = 0; i < 30; ++i) s.rocketData->push_back({i, 40 - i});
  for (int i = 0; i < 15; ++i) s.CellRocket.push_back(12 + i);
  for (int j = 0; j < 10; ++j) s.LauncherCell.push_back(j);
  s.castleLevel = 5;
  s.castlePhase = 3;
  s.castleHP = 98765.4f;
  s.lastTimeSaved = game::DateTimeBinary::FromUtc(eng::ManualClock::DefaultStart());
  s.lastTimeShowRateMe = s.lastTimeSaved;
  s.cellsUnlocked = 15;
  s.launchersUnlocked = 10;
  s.launchTimeBoostTimer = 41.5f;
  s.dpsBoostTimer = 12.25f;
  s.Crystals = 321;
  s.boostersData = std::make_shared<game::BoosterUserList>(
      game::BoosterUserList{{game::BoostersType::Laser, 9},
                            {game::BoostersType::Rocket, 7},
                            {game::BoostersType::Earning, 5}});
  s.tutorialStep = 6;
  return s;
}

void BM_SaveRecordToJson(benchmark::State& state) {
  const game::SaveGame record = LateGameRecord();
  for (auto _ : state) benchmark::DoNotOptimize(game::ToJson(record));
}
BENCHMARK(BM_SaveRecordToJson);

void BM_SaveRecordToJsonAndDurableWrite(benchmark::State& state) {
  eng::Log::SetStderr(false);
  char pattern[] = "/tmp/tb-save-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  {
    eng::Engine engine;
    engine.app.dataDir = dir;
    eng::PrefStore& prefs = engine.Sys<eng::PlayerPrefs>();
    const game::SaveGame record = LateGameRecord();
    for (auto _ : state) {
      prefs.SetString("MySettings", game::ToJson(record));
      benchmark::DoNotOptimize(prefs.Save());
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveRecordToJsonAndDurableWrite)->Unit(benchmark::kMicrosecond);

constexpr const char* kNow = "2026-05-01T12:00:00Z";

// A game in play from a saved late-game record; Save then makes its record from the live scene.
game::SaveGame FullRecord() {
  game::SaveGame s;
  s.Coins = 123456789.0f;
  s.Crystals = 321;
  s.currLevel = 20;
  s.CellRocket = {20, 19, 19, 18, 18, 17, 17, 16, 16, 15, 20, 19, 18, 17, 16};
  s.hasCellRocket = true;
  s.LauncherCell = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  s.hasLauncherCell = true;
  s.castleLevel = 7;
  s.castlePhase = 2;
  s.castleHP = 1.0e7f;
  s.cellsUnlocked = 15;
  s.launchersUnlocked = 10;
  s.dpsBoostTimer = 30.0f;
  s.launchTimeBoostTimer = 45.0f;
  s.tutorialStep = 6;
  s.boostersData = std::make_shared<game::BoosterUserList>(
      game::BoosterUserList{{game::BoostersType::Laser, 7},
                            {game::BoostersType::Rocket, 12},
                            {game::BoostersType::Earning, 9}});
  eng::WallTime now;
  eng::ParseIso8601(kNow, now);
  s.lastTimeSaved = game::DateTimeBinary::FromUtc(now);
  s.lastTimeShowRateMe = s.lastTimeSaved;
  return s;
}

class SavedGame {
 public:
  SavedGame() {
    eng::Log::SetStderr(false);
    {
      std::ofstream out(dir_.path + "/preferences.json");
      out << nlohmann::json{{"MySettings", game::ToJson(FullRecord())}}.dump();
    }
    app::AppOptions options;
    options.headless = true;
    options.automation = true;
    options.dataDir = dir_.path;
    options.now = kNow;
    app_ = std::make_unique<app::GameApp>(options);
    if (!app_->Start()) return;
    for (int i = 0; i < 30; ++i) app_->Step(1.0f / 60.0f);
    gc_ = game::GameController::Instance();
  }
  game::GameController* controller() const { return gc_; }

 private:
  ScratchDir dir_;
  std::unique_ptr<app::GameApp> app_;
  game::GameController* gc_ = nullptr;
};

void SaveLoop(benchmark::State& state, bool durable) {
  SavedGame game;
  game::GameController* gc = game.controller();
  if (!gc) {
    state.SkipWithError("the game did not start");
    return;
  }
  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    gc->Save();
    if (durable) gc->WaitForSaves();
    const auto t1 = std::chrono::steady_clock::now();
    if (micros.size() < micros.capacity())
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  gc->WaitForSaves();
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["max_us"] = micros.back();
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// What the frame pays for a save: the record made and serialised, the text handed over.
void BM_SaveFullGame(benchmark::State& state) {
  SaveLoop(state, false);
}
BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMicrosecond);

// A save and the wait for it to be on disk: what pause and quit pay.
void BM_SaveFullGameDurable(benchmark::State& state) {
  SaveLoop(state, true);
}
BENCHMARK(BM_SaveFullGameDurable)->Unit(benchmark::kMicrosecond);

void BM_SaveFullGameBusyDisk(benchmark::State& state) {
  BusyDisk busy;
  SaveLoop(state, false);
}
BENCHMARK(BM_SaveFullGameBusyDisk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SaveFullGameDurableBusyDisk(benchmark::State& state) {
  BusyDisk busy;
  SaveLoop(state, true);
}
BENCHMARK(BM_SaveFullGameDurableBusyDisk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
