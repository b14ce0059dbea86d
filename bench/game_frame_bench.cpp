// One frame of the headless game at full tilt: all 15 cells and all 10 pads filled with
// high-level rockets, both advert boosts running, rockets lifting off and in flight, every hit
// paying coins and refreshing the heads-up display. The game runs in-process (GameApp, as the
// automation driver runs it) from a saved game; the log goes to its ring buffer only.
//
// To keep the measured frames alike over millions of iterations the harness keeps the boosts
// on (they last a minute of game time) and tops the castle's current phase up after every
// frame, so no phase falls and the level never completes: every frame is a frame of battle.
#include <benchmark/benchmark.h>

#include "scratch_dir.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/castle_phase.h"
#include "game/battlefield/rocket.h"
#include "game/core/date_time.h"
#include "game/core/game_controller.h"
#include "game/core/save_game.h"
#include "game/flow/game_states.h"

namespace {

constexpr const char* kNow = "2026-05-01T12:00:00Z";
constexpr float kFrame = 1.0f / 60.0f;

// The last castle scene (the toughest walls) against a board of levels 10 to 14: one hit stays
// well below a phase's hit points even doubled.
game::SaveGame FullBoard() {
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
  eng::ParseIso8601(kNow, now);
  s.lastTimeSaved = game::DateTimeBinary::FromUtc(now);
  s.lastTimeShowRateMe = s.lastTimeSaved;
  return s;
}

class FullGame {
 public:
  FullGame() {
    eng::Log::SetStderr(false);
    {
      std::ofstream out(dir_.path + "/preferences.json");
      out << nlohmann::json{{"MySettings", game::ToJson(FullBoard())}}.dump();
    }
    app::AppOptions options;
    options.headless = true;
    options.automation = true;
    options.dataDir = dir_.path;
    options.seed = 11;
    options.seedGiven = true;
    options.now = kNow;
    app_ = std::make_unique<app::GameApp>(options);
    ok_ = app_->Start();
    // Ten seconds of battle first, so the sky is full of rockets when measuring starts.
    for (int i = 0; ok_ && i < 600; ++i) Frame();
    ok_ = ok_ && game::GameController::Instance() &&
          game::GameController::Instance()->IsCurrent<game::GamePlayState>();
  }

  bool ok() const { return ok_; }

  void Frame() {
    app_->Step(kFrame);
    game::GameController* gc = game::GameController::Instance();
    if (!gc) return;
    if (!gc->DamageBoostEnabled()) gc->ActivateDPSBoost();
    if (!gc->LaunchTimeBoostEnabled()) gc->ActivateLaunchTimeBoost();
    game::CastleManager* cm = gc->GetCastleManager();
    game::Castle* castle = cm ? cm->GetCastle() : nullptr;
    if (castle && castle->Phase()) castle->Phase()->HP = castle->Phase()->maxHP;
  }

  // The frames that are measured, apart from the warm-up ones, so that a profiler can collect
  // just these (valgrind --tool=callgrind --collect-atstart=no
  // --toggle-collect='*MeasuredFrame*').
  [[gnu::noinline]] void MeasuredFrame() { Frame(); }

  int RocketsInFlight() {
    int n = 0;
    for (game::Rocket* r : app_->engine().FindObjectsOfType<game::Rocket>())
      if (r->col && r->col->enabled() && !r->onPod) ++n;
    return n;
  }

 private:
  ScratchDir dir_;
  std::unique_ptr<app::GameApp> app_;
  bool ok_ = false;
};

void BM_GameFrameFullBoard(benchmark::State& state) {
  FullGame game;
  if (!game.ok()) {
    state.SkipWithError("the game did not reach play with the full board");
    return;
  }
  double inFlight = 0;
  std::int64_t samples = 0;
  std::int64_t i = 0;
  for (auto _ : state) {
    game.MeasuredFrame();
    if ((++i & 255) == 0) {
      state.PauseTiming();
      inFlight += game.RocketsInFlight();
      ++samples;
      state.ResumeTiming();
    }
  }
  // Game seconds simulated per wall-clock second.
  state.counters["sim_s_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
  if (samples > 0) state.counters["rockets_in_flight"] = inFlight / static_cast<double>(samples);
}
BENCHMARK(BM_GameFrameFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
