// The cost of one save: the record of a late game (30 rocket levels, a full board of 15 cells,
// 10 pads, three boosters) turned into its JSON text, and that text written durably into the
// preference file (temporary file, flush to disk, rename), as GameController::Save does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "game/core/date_time.h"
#include "game/core/save_game.h"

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
  s.boostersData = std::make_shared<game::BoosterUserList>(game::BoosterUserList{
      {game::BoostersType::Laser, 9}, {game::BoostersType::Rocket, 7},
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

}  // namespace
