// The full board the frame benchmarks measure: a saved game with all 15 cells and all 10 pads
// filled with rockets of levels 10 to 14 before the last castle scene (the toughest walls, so
// one hit stays well below a phase's hit points even doubled), both advert boosts running, the
// tutorial done; the run options that start it (manual clock at kFullBoardNow, seed 11); and
// the harness step that keeps every measured frame one of battle.
//
//   WriteFullBoardSave(dir);                  // before the game starts on `dir`
//   app::GameApp game(FullBoardOptions(dir));
//   ... each frame: game.Step(kFullBoardFrame); KeepTheBattleGoing();
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app_options.h"
#include "engine/clock.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/castle_phase.h"
#include "game/core/date_time.h"
#include "game/core/game_controller.h"
#include "game/core/save_game.h"

namespace tb_bench {

inline constexpr const char* kFullBoardNow = "2026-05-01T12:00:00Z";
inline constexpr float kFullBoardFrame = 1.0f / 60.0f;

inline game::SaveGame FullBoard() {
  game::SaveGame s;
  s.Coins = 1.0e9f;
  s.currLevel = 14;
  s.CellRocket = {14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 14, 13, 12, 11, 10};
  s.hasCellRocket = true;
  s.LauncherCell = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  s.hasLauncherCell = true;
  s.castleLevel = 7;
  s.cellsUnlocked = 15;
  s.launchersUnlocked = 10;
  s.dpsBoostTimer = 60.0f;
  s.launchTimeBoostTimer = 60.0f;
  s.tutorialStep = 6;
  eng::WallTime now;
  eng::ParseIso8601(kFullBoardNow, now);
  s.lastTimeSaved = game::DateTimeBinary::FromUtc(now);
  s.lastTimeShowRateMe = s.lastTimeSaved;
  return s;
}

// Leaves the full board in `dir`'s preference file, as the game would have saved it.
inline void WriteFullBoardSave(const std::string& dir) {
  std::ofstream out(dir + "/preferences.json");
  out << nlohmann::json{{"MySettings", game::ToJson(FullBoard())}}.dump();
}

// A run steered from the benchmark (manual clock, frames on request); `headless` for no window.
inline app::AppOptions FullBoardOptions(const std::string& dir, bool headless) {
  app::AppOptions o;
  o.headless = headless;
  o.automation = true;
  o.dataDir = dir;
  o.seed = 11;
  o.seedGiven = true;
  o.now = kFullBoardNow;
  return o;
}

// Keeps the measured frames alike over millions of iterations: the boosts stay on (they last a
// minute of game time) and the castle's current phase is topped up, so no phase falls and the
// level never completes. Call it after every frame.
inline void KeepTheBattleGoing() {
  game::GameController* gc = game::GameController::Instance();
  if (!gc) return;
  if (!gc->DamageBoostEnabled()) gc->ActivateDPSBoost();
  if (!gc->LaunchTimeBoostEnabled()) gc->ActivateLaunchTimeBoost();
  game::CastleManager* cm = gc->GetCastleManager();
  game::Castle* castle = cm ? cm->GetCastle() : nullptr;
  if (castle && castle->Phase()) castle->Phase()->HP = castle->Phase()->maxHP;
}

}  // namespace tb_bench
